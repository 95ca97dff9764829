#include "shell/title/honour_medallion_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quorvinel {

void paintHonourMedallion(QPainter& painter, const QRectF& bounds, const QColor& color, bool podium) {
    if (!bounds.isValid() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) return;
    const double side = std::min(bounds.width(), bounds.height());
    if (side <= 0) return;
    const QPointF c = bounds.center();
    const double r = side / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!podium) {
        QColor ring = color;
        ring.setAlphaF(0.45);
        painter.setPen(QPen(ring, std::max(1.0, side * 0.05)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, r * 0.78, r * 0.78);
        painter.restore();
        return;
    }
    // Two laurel branches of leaves along the lower three quarters of the rim.
    QColor leaf = color;
    leaf.setAlphaF(0.85);
    painter.setPen(Qt::NoPen);
    painter.setBrush(leaf);
    for (int side_ = -1; side_ <= 1; side_ += 2) {
        for (int i = 0; i < 5; ++i) {
            const double angle = (90 + side_ * (40 + i * 22)) * std::numbers::pi / 180;
            const QPointF at(c.x() + std::cos(angle) * r * 0.8, c.y() + std::sin(angle) * r * 0.8);
            painter.save();
            painter.translate(at);
            painter.rotate(angle * 180 / std::numbers::pi + 90);
            painter.drawEllipse(QPointF(0, 0), r * 0.07, r * 0.16);
            painter.restore();
        }
    }
    // A small star at the top.
    QPainterPath star;
    const QPointF top(c.x(), c.y() - r * 0.72);
    for (int i = 0; i < 10; ++i) {
        const double a = (-90 + i * 36) * std::numbers::pi / 180;
        const double len = (i % 2 == 0 ? 0.2 : 0.09) * r;
        const QPointF p(top.x() + std::cos(a) * len, top.y() + std::sin(a) * len);
        if (i == 0) star.moveTo(p);
        else star.lineTo(p);
    }
    star.closeSubpath();
    painter.setBrush(color);
    painter.drawPath(star);
    painter.restore();
}

HonourMedallionPainter::HonourMedallionPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void HonourMedallionPainter::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit changed();
    update();
}

void HonourMedallionPainter::setPodium(bool podium) {
    if (podium_ == podium) return;
    podium_ = podium;
    emit changed();
    update();
}

void HonourMedallionPainter::paint(QPainter* painter) {
    paintHonourMedallion(*painter, QRectF(0, 0, width(), height()), color_, podium_);
}

}  // namespace quorvinel
