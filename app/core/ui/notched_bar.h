#pragma once

// The phone's floating bar: a rounded rectangle with a smooth notch dipped
// into the middle of its top edge, where the raised centre button sits. One
// outline serves the painter (shadow, fill, border) and the clipper (the
// mask that keeps the bar's content out of the notch).

#include "core/ui/painter_support.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// The outline's measures after the clamps.
struct NotchedBarShape {
    double radius = 0;     // clamp(cornerRadius, 0, H / 2)
    double notchWidth = 0; // min(notchWidth, max(W − 2r − 8, 0)); 0 is no notch
    double notchDepth = 0; // clamp(notchDepth, 0, 0.58 H); 0 is a straight top
};
NotchedBarShape notchedBarShape(QSizeF size, double cornerRadius, double notchDepth, double notchWidth);

// The closed outline of a W × H box; empty for a box that is not finite and
// positive. Wanted sizes that are not finite count as 0.
QPainterPath notchedBarOutline(QSizeF size, double cornerRadius, double notchDepth, double notchWidth);

class NotchedBarPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY fieldsChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY fieldsChanged)
    Q_PROPERTY(double notchWidth READ notchWidth WRITE setNotchWidth NOTIFY fieldsChanged)
    Q_PROPERTY(double notchDepth READ notchDepth WRITE setNotchDepth NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor fillColor{255, 255, 255, 240};
        QColor borderColor{0, 0, 0, 30};
        QColor shadowColor{0, 0, 0, 31};
        double cornerRadius = 30;
        double notchWidth = 0;
        double notchDepth = 0;
        bool operator==(const Fields&) const = default;
    };
    explicit NotchedBarPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor fillColor() const { return fields_.fillColor; }
    void setFillColor(const QColor& color);
    QColor borderColor() const { return fields_.borderColor; }
    void setBorderColor(const QColor& color);
    QColor shadowColor() const { return fields_.shadowColor; }
    void setShadowColor(const QColor& color);
    double cornerRadius() const { return fields_.cornerRadius; }
    void setCornerRadius(double radius);
    double notchWidth() const { return fields_.notchWidth; }
    void setNotchWidth(double width);
    double notchDepth() const { return fields_.notchDepth; }
    void setNotchDepth(double depth);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// The bar's clip as a picture: the outline filled opaque, nothing outside.
// NotchedBarClip.qml lays it as a mask over the bar's content; it also
// answers hit tests by the outline, so the notch passes taps through.
class NotchedBarClipper : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY fieldsChanged)
    Q_PROPERTY(double notchWidth READ notchWidth WRITE setNotchWidth NOTIFY fieldsChanged)
    Q_PROPERTY(double notchDepth READ notchDepth WRITE setNotchDepth NOTIFY fieldsChanged)

public:
    struct Fields {
        double cornerRadius = 30;
        double notchWidth = 0;
        double notchDepth = 0;
        bool operator==(const Fields&) const = default;
    };
    explicit NotchedBarClipper(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double cornerRadius() const { return fields_.cornerRadius; }
    void setCornerRadius(double radius);
    double notchWidth() const { return fields_.notchWidth; }
    void setNotchWidth(double width);
    double notchDepth() const { return fields_.notchDepth; }
    void setNotchDepth(double depth);

    static bool shouldReclip(const Fields& before, const Fields& now) { return !(before == now); }
    QPainterPath clipFor(QSizeF size) const;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

private:
    Fields fields_;
};

}  // namespace quorvinel
