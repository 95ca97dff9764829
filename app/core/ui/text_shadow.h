#pragma once

// The blurred drop shadow of a text, painted into an image once per text,
// font, width and colour: the toolkit's shader shadow compiles a blur
// program of dozens of samples at start, which a software renderer pays for
// in the first frame. Placed over the text it shadows (the same box, `margin`
// wider on every side), it lays the text out as the text item does: wrapped
// at word boundaries or anywhere within the text's width, aligned, at most
// `maximumLineCount` lines.

#include "core/ui/painter_support.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace quorvinel {

struct TextShadowFields {
    QString text;
    QFont font;
    QColor color{0, 0, 0, 128};
    double blur = 0;  // the blur radius; its deviation is shadowSigmaForBlur(blur)
    double horizontalOffset = 0;
    double verticalOffset = 0;
    int horizontalAlignment = Qt::AlignLeft;
    int maximumLineCount = 0;  // 0: every line
    bool operator==(const TextShadowFields&) const = default;
};

// How far the shadow reaches beyond the text on each side: three
// deviations of its blur and its offset.
double textShadowMargin(const TextShadowFields& fields);

// Paints the shadow of the text laid out at `textWidth`, the text's top
// left corner at `origin`.
void paintTextShadow(QPainter& painter, const TextShadowFields& fields, double textWidth, QPointF origin);

// Its base named in full: the QML type registry reads the name as written.
class TextShadow : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY fieldsChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fieldsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY fieldsChanged)
    Q_PROPERTY(double horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY fieldsChanged)
    Q_PROPERTY(double verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY fieldsChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY fieldsChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY fieldsChanged)
    Q_PROPERTY(double margin READ margin NOTIFY fieldsChanged)

public:
    explicit TextShadow(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    const TextShadowFields& fields() const { return fields_; }
    QString text() const { return fields_.text; }
    QFont font() const { return fields_.font; }
    QColor color() const { return fields_.color; }
    double blur() const { return fields_.blur; }
    double horizontalOffset() const { return fields_.horizontalOffset; }
    double verticalOffset() const { return fields_.verticalOffset; }
    int horizontalAlignment() const { return fields_.horizontalAlignment; }
    int maximumLineCount() const { return fields_.maximumLineCount; }
    double margin() const { return textShadowMargin(fields_); }

    void setText(const QString& value) { store(fields_, withFieldSet(fields_, &TextShadowFields::text, value), true); }
    void setFont(const QFont& value) { store(fields_, withFieldSet(fields_, &TextShadowFields::font, value), true); }
    void setColor(const QColor& value) { store(fields_, withFieldSet(fields_, &TextShadowFields::color, value), true); }
    void setBlur(double value) { store(fields_, withFieldSet(fields_, &TextShadowFields::blur, value), true); }
    void setHorizontalOffset(double value) {
        store(fields_, withFieldSet(fields_, &TextShadowFields::horizontalOffset, value), true);
    }
    void setVerticalOffset(double value) {
        store(fields_, withFieldSet(fields_, &TextShadowFields::verticalOffset, value), true);
    }
    void setHorizontalAlignment(int value) {
        store(fields_, withFieldSet(fields_, &TextShadowFields::horizontalAlignment, value), true);
    }
    void setMaximumLineCount(int value) {
        store(fields_, withFieldSet(fields_, &TextShadowFields::maximumLineCount, value), true);
    }

private:
    TextShadowFields fields_;
};

}  // namespace quorvinel
