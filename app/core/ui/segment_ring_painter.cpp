#include "core/ui/segment_ring_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kGap = 0.055;

double positive(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

}  // namespace

QList<SegmentRingArc> segmentRingArcs(const QList<double>& values) {
    double sum = 0;
    for (double value : values) sum += positive(value);
    QList<SegmentRingArc> arcs;
    if (!(sum > 0) || !std::isfinite(sum)) return arcs;
    double cursor = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double value = positive(values[i]);
        if (value <= 0) continue;
        const double full = value / sum * kTurn;
        const double sweep = std::max(0.0, sum > 1 ? full - kGap : full);
        arcs << SegmentRingArc{i, cursor, sweep};
        cursor += full;
    }
    return arcs;
}

SegmentRingPainter::SegmentRingPainter(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &SegmentRingPainter::changed, this, [this] { update(); });
}

void SegmentRingPainter::paint(QPainter* painter) {
    if (!painter) return;
    QList<double> values;
    for (const QVariant& value : values_) values << value.toDouble();
    QList<QColor> colors;
    for (const QVariant& color : colors_) colors << color.value<QColor>();
    paintRing(*painter, width(), height(), values, colors, trackColor_, thickness_);
}

void SegmentRingPainter::paintRing(QPainter& painter, double width, double height, const QList<double>& values,
                                   const QList<QColor>& colors, const QColor& track, double thickness) {
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0)) return;
    if (!std::isfinite(thickness) || !(thickness > 0)) return;
    const double radius = std::min(width, height) / 2 - thickness / 2;
    if (!(radius > 0)) return;
    const QRectF square(width / 2 - radius, height / 2 - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(track, thickness, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(square);
    for (const SegmentRingArc& arc : segmentRingArcs(values)) {
        if (arc.sweep <= 0) continue;
        pen.setColor(arc.index < colors.size() ? colors[arc.index] : QColor(Qt::gray));
        painter.setPen(pen);
        // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
        const double startDegrees = 90.0 - arc.start * 180.0 / std::numbers::pi;
        const double sweepDegrees = -arc.sweep * 180.0 / std::numbers::pi;
        painter.drawArc(square, int(std::lround(startDegrees * 16)), int(std::lround(sweepDegrees * 16)));
    }
    painter.restore();
}

}  // namespace quorvinel

#include "moc_segment_ring_painter.cpp"
