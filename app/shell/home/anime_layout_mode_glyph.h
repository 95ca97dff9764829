#pragma once

// Miniatures of the card layouts (grid2 … description) drawn from rounded
// boxes, for the layout picker and its menu; and the statistics tab's
// bar-chart glyph.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel::home {

struct GlyphBox {
    QRectF rect;
    double opacity = 1;
    bool circle = false;
};

// The glyph's size and boxes for a layout word at size `s`; an unknown word
// draws as grid2.
QSizeF animeLayoutModeGlyphSize(const QString& mode, double s);
QList<GlyphBox> animeLayoutModeGlyphBoxes(const QString& mode, double s);
void paintAnimeLayoutModeGlyph(QPainter* painter, const QString& mode, double s, const QColor& color);

class AnimeLayoutModeGlyph : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)
    Q_PROPERTY(double size READ glyphSize WRITE setGlyphSize NOTIFY glyphChanged)

public:
    explicit AnimeLayoutModeGlyph(QQuickItem* parent = nullptr);
    QString mode() const { return mode_; }
    void setMode(const QString& mode);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double glyphSize() const { return size_; }
    void setGlyphSize(double size);
    void paint(QPainter* painter) override;

signals:
    void glyphChanged();

private:
    void relayout();
    QString mode_ = QStringLiteral("grid2");
    QColor color_ = Qt::white;
    double size_ = 12;
};

// The bar chart of the title page's statistics tab, 22 px, in the tab's
// icon colour (#FF72B9FF when none is set).
class AnimeStatsTabIcon : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit AnimeStatsTabIcon(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();

private:
    QColor color_ = QColor::fromRgba(0xFF72B9FF);
};

}  // namespace quorvinel::home
