#include "core/ui/painter_support.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kSweepTurn = 2 * std::numbers::pi;

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

QColor colorAlong(const QList<QColor>& colors, double t) {
    if (colors.isEmpty()) return Qt::transparent;
    if (colors.size() == 1) return colors.front();
    const double at = std::clamp(t, 0.0, 1.0) * double(colors.size() - 1);
    const qsizetype i = std::min(qsizetype(at), colors.size() - 2);
    return mix(colors[i], colors[i + 1], at - double(i));
}

}  // namespace

bool paintableBox(QSizeF box) {
    return std::isfinite(box.width()) && std::isfinite(box.height()) && box.width() > 0 && box.height() > 0;
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QColor colorAt(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(finiteOr(alpha, 0), 0.0, 1.0)));
    return color;
}

int alpha255(double alpha) {
    const double scaled = std::clamp(finiteOr(alpha, 0), 0.0, 1.0) * 255;
    // A product such as 0.3 × 255 lands a hair below its half; the nudge keeps
    // such halves rounding up as they do on paper.
    return std::clamp(int(std::floor(scaled + 0.5 + 1e-9)), 0, 255);
}

QColor colorAt255(QColor color, int n) {
    color.setAlpha(std::clamp(n, 0, 255));
    return color;
}

QPainterPath arcPath(const QRectF& bounds, double start, double sweep) {
    QPainterPath path;
    if (!std::isfinite(start) || !std::isfinite(sweep) || !bounds.isValid()) return path;
    // Qt counts degrees anticlockwise on screen.
    path.arcMoveTo(bounds, -degrees(start));
    path.arcTo(bounds, -degrees(start), -degrees(sweep));
    return path;
}

void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, double sigma) {
    const double s = std::max(0.0, finiteOr(sigma, 0));
    // Six layers from 2σ wider down to the pen itself, fainter outwards, so
    // the edge fades out instead of ending where the box clips it.
    constexpr int kLayers = 6;
    constexpr double kShares[kLayers] = {0.3, 0.2, 0.16, 0.12, 0.08, 0.04};
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int k = kLayers - 1; k >= 0; --k) {
        QPen soft = pen;
        soft.setWidthF(std::max(0.1, pen.widthF() + 2 * s * k / (kLayers - 1)));
        QColor c = pen.color();
        c.setAlphaF(float(c.alphaF() * kShares[k]));
        soft.setColor(c);
        painter.setPen(soft);
        painter.drawPath(path);
    }
    painter.restore();
}

QConicalGradient sweepGradient(QPointF center, double start, double end, const QList<QColor>& colors,
                               double rotation) {
    // Qt's conical gradient runs anticlockwise from its angle: a clockwise
    // fraction f of the turn sits at position 1 − f.
    QConicalGradient gradient(center, -degrees(finiteOr(rotation, 0)));
    const double span = end - start;
    const auto at = [&](double f) {
        const double angle = f * kSweepTurn;
        return colorAlong(colors, std::abs(span) > 1e-12 ? (angle - start) / span : 0);
    };
    constexpr int kSteps = 72;
    gradient.setColorAt(1, at(0));
    for (int k = 1; k < kSteps; ++k) gradient.setColorAt(1 - double(k) / kSteps, at(double(k) / kSteps));
    gradient.setColorAt(0, at(1 - 1e-9));
    return gradient;
}

CountedPainter::CountedPainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CountedPainter::requestRepaint() {
    ++repaints_;
    update();
    emit repaintRequested();
}

}  // namespace quorvinel

#include "moc_painter_support.cpp"
