#include "games/wheel/screen/daily_wheel_sweep_ring.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorvinel {

DailyWheelSweepRing::DailyWheelSweepRing(QQuickItem* parent) : ShownPainter(parent) { setAntialiasing(true); }

void DailyWheelSweepRing::setTurn(double turn) {
    if (!std::isfinite(turn)) turn = 0;
    if (turn == turn_) return;
    turn_ = turn;
    emit turnChanged();
    update();
}

void DailyWheelSweepRing::setRadius(double radius) {
    if (!std::isfinite(radius)) radius = 0;
    if (radius == radius_) return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

QVariantList DailyWheelSweepRing::colors() const {
    QVariantList out;
    for (const QColor& color : colors_) out.append(color);
    return out;
}

void DailyWheelSweepRing::setColors(const QVariantList& colors) {
    QList<QColor> next;
    for (const QVariant& value : colors) {
        const QColor color = value.value<QColor>();
        if (color.isValid()) next.append(color);
    }
    if (next == colors_) return;
    colors_ = next;
    emit colorsChanged();
    update();
}

void DailyWheelSweepRing::paint(QPainter* painter) {
    const QRectF box = boundingRect();
    if (box.isEmpty() || colors_.isEmpty()) return;
    // Qt's angles run counter-clockwise; the ring turns clockwise.
    QConicalGradient gradient(box.center(), -std::fmod(turn_, 1.0) * 360);
    // The colours run evenly round the circle; a list that ends on its first
    // colour shows no seam.
    const qsizetype last = colors_.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) gradient.setColorAt(last > 0 ? double(i) / last : 0.0, colors_[i]);
    if (last == 0) gradient.setColorAt(1.0, colors_.front());
    const double corner = std::clamp(radius_, 0.0, std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, corner, corner);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, gradient);
}

}  // namespace quorvinel

#include "moc_daily_wheel_sweep_ring.cpp"
