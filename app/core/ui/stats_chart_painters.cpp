#include "core/ui/stats_chart_painters.h"

#include "core/ui/painter_support.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QList<double> doublesOf(const QVariantList& list) {
    QList<double> out;
    for (const QVariant& v : list) {
        const double d = v.toDouble();
        if (std::isfinite(d)) out << d;
    }
    return out;
}

QList<qint64> countsOf(const QVariantList& list) {
    QList<qint64> out;
    for (const QVariant& v : list) out << v.toLongLong();
    return out;
}

QList<QColor> colorsOf(const QVariantList& list) {
    QList<QColor> out;
    for (const QVariant& v : list) out << v.value<QColor>();
    return out;
}

// Qt's angles run counter-clockwise in 1/16°; ours clockwise in radians.
int qtAngle(double radians) { return int(std::lround(-radians * 180 / std::numbers::pi * 16)); }

}  // namespace

QList<double> shareWeights(const QList<qint64>& counts) {
    const qsizetype n = counts.size();
    if (n == 0) return {};
    double total = 0;
    for (qint64 c : counts) total += double(std::max<qint64>(c, 0));
    QList<double> weights;
    if (total < 1) return QList<double>(n, 1.0 / double(n));
    for (qint64 c : counts) weights << 0.3 / double(n) + 0.7 * double(std::max<qint64>(c, 0)) / total;
    double sum = 0;
    for (double w : weights) sum += w;
    if (sum <= 0) return QList<double>(n, 1.0 / double(n));
    for (double& w : weights) w /= sum;
    return weights;
}

QList<QPointF> sparklinePoints(const QList<double>& values, double width, double height) {
    if (values.size() < 2 || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double range = *hi - *lo;
    const double scale = std::max(range, 1.0);
    const double step = width / double(values.size() - 1);
    QList<QPointF> points;
    // Heights below 6 would cross the clamp's bounds.
    const double top = 3;
    const double bottom = std::max(height - 3, top);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = std::abs(range) < 0.001 ? 0.52 : (values[i] - *lo) / scale;
        points << QPointF(double(i) * step, std::clamp(height - 0.7 * v * height - 0.18 * height, top, bottom));
    }
    return points;
}

TrendSparklinePainter::TrendSparklinePainter(QQuickItem* parent) : ShownPainter(parent) { setAntialiasing(true); }

void TrendSparklinePainter::setValues(const QVariantList& values) {
    if (values == values_) return;
    values_ = values;
    emit changed();
    update();
}

void TrendSparklinePainter::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit changed();
    update();
}

void TrendSparklinePainter::paint(QPainter* painter) {
    if (painter) paintSparkline(*painter, doublesOf(values_), color_, width(), height());
}

void TrendSparklinePainter::paintSparkline(QPainter& painter, const QList<double>& values, const QColor& color,
                                           double width, double height) {
    const QList<QPointF> points = sparklinePoints(values, width, height);
    if (points.isEmpty()) return;
    QPainterPath line(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double dx = b.x() - a.x();
        line.cubicTo(QPointF(a.x() + 0.44 * dx, a.y()), QPointF(b.x() - 0.44 * dx, b.y()), b);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeBlurred(painter, line, QPen(withAlpha(color, 0.18), 5.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), 4);
    QPainterPath area = line;
    area.lineTo(width, height);
    area.lineTo(0, height);
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, withAlpha(color, 0.21));
    fill.setColorAt(1, withAlpha(color, 0));
    painter.setPen(Qt::NoPen);
    painter.fillPath(area, fill);
    painter.setPen(QPen(withAlpha(color, 0.94), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    painter.restore();
}

ListStatusRingPainter::ListStatusRingPainter(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &ListStatusRingPainter::changed, this, [this] { update(); });
}

void ListStatusRingPainter::paint(QPainter* painter) {
    if (!painter) return;
    paintRing(*painter, width(), height(), countsOf(leftCounts_), countsOf(rightCounts_), colorsOf(leftColors_),
              colorsOf(rightColors_), light_);
}

void ListStatusRingPainter::paintRing(QPainter& painter, double width, double height, const QList<qint64>& left,
                                      const QList<qint64>& right, const QList<QColor>& leftColors,
                                      const QList<QColor>& rightColors, bool light) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
    const QPointF c(width / 2, height / 2);
    const double R = std::min(width, height) / 2;
    const double t = std::max(0.27 * R, 18.0);
    const double Rt = R - t / 2;
    if (Rt <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(light ? withAlpha(QColor(QStringLiteral("#C7E5FA")), 0.72) : withAlpha(Qt::white, 0.08), t));
    painter.drawEllipse(c, Rt, Rt);

    const QRectF square(c.x() - Rt, c.y() - Rt, 2 * Rt, 2 * Rt);
    const double segmentWidth = std::max(0.135 * 2 * Rt, 18.0);
    const auto side = [&](const QList<qint64>& counts, const QList<QColor>& palette, double direction) {
        const QList<double> weights = shareWeights(counts);
        double cursor = -std::numbers::pi / 2;
        for (qsizetype j = 0; j < weights.size(); ++j) {
            QColor color = palette.isEmpty() ? QColor(QStringLiteral("#72B9FF")) : palette[j % palette.size()];
            color = QColor::fromRgbF(color.redF() + (1 - color.redF()) * 0.08, color.greenF() + (1 - color.greenF()) * 0.08,
                                     color.blueF() + (1 - color.blueF()) * 0.08, 242.0f / 255.0f);
            const double angle = weights[j] * std::numbers::pi;
            const double start = cursor + 0.018 * direction;
            const double sweep = std::max(angle - 0.036, 0.004) * direction;
            painter.setPen(QPen(color, segmentWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(square, qtAngle(start), qtAngle(sweep));
            cursor += angle * direction;
        }
    };
    side(left, leftColors, -1);
    side(right, rightColors, 1);

    const double r = R - t - 3;
    if (r > 0) {
        QRadialGradient disc(c, r);
        disc.setColorAt(0, light ? withAlpha(Qt::white, 0.96) : withAlpha(QColor(QStringLiteral("#162B41")), 0.86));
        disc.setColorAt(1, light ? withAlpha(QColor(QStringLiteral("#E5F4FF")), 0.98)
                                 : withAlpha(QColor(QStringLiteral("#07131F")), 0.93));
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(c, r, r);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(QColor(QStringLiteral("#7EC4FF")), light ? 0.32 : 0.08), 1));
        painter.drawEllipse(c, r, r);
    }
    painter.restore();
}

CalloutLine calloutLineFor(const CalloutInput& in, const QList<qint64>& counts, int row, double labelY, bool right) {
    const double s = right ? 1 : -1;
    const QList<double> weights = shareWeights(counts);
    double theta = right ? 0 : std::numbers::pi;
    if (!weights.isEmpty()) {
        const int k = std::clamp(row, 0, int(weights.size()) - 1);
        double before = 0;
        for (int i = 0; i < k; ++i) before += weights[i];
        theta = -std::numbers::pi / 2 + s * std::numbers::pi * before + s * std::numbers::pi * weights[k] / 2;
    }
    CalloutLine line;
    line.anchor = in.center + in.radius * QPointF(std::cos(theta), std::sin(theta));
    const double y = std::clamp(labelY, 12.0, std::max(in.height - 12, 12.0));
    const double x1 = std::clamp(line.anchor.x() + 30 * s, 0.0, std::max(in.width, 0.0));
    const double xEnd = right ? in.width - 17 : 17;
    const double x2 = right ? std::min(in.width - 46, std::max(in.rightLimit + 13, x1 + 18))
                            : std::max(46.0, std::min(in.leftLimit - 13, x1 - 18));
    line.firstKnee = QPointF(x1, line.anchor.y());
    line.secondKnee = QPointF(x2, y);
    line.end = QPointF(xEnd, y);
    return line;
}

ListStatusCalloutPainter::ListStatusCalloutPainter(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &ListStatusCalloutPainter::changed, this, [this] { update(); });
}

void ListStatusCalloutPainter::paint(QPainter* painter) {
    if (!painter || !(width() > 0) || !(height() > 0)) return;
    const CalloutInput in{center_, std::max(radius_, 1.0), width(), height(), leftLimit_, rightLimit_};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const auto dot = [&](QPointF at, double r, double halo, const QColor& color) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(color, halo));
        painter->drawEllipse(at, r + 3.2, r + 3.2);
        painter->setBrush(withAlpha(color, 0.96));
        painter->drawEllipse(at, r, r);
        painter->setBrush(withAlpha(Qt::white, 0.48));
        painter->drawEllipse(at - QPointF(0.35, 0.35), std::max(0.38 * r, 0.85), std::max(0.38 * r, 0.85));
    };
    const auto side = [&](const QVariantList& ys, const QVariantList& counts, const QVariantList& colors, bool right) {
        const QList<QColor> palette = colorsOf(colors);
        const QList<qint64> values = countsOf(counts);
        for (int j = 0; j < ys.size(); ++j) {
            const QColor color = palette.isEmpty() ? QColor(Qt::white) : palette[j % palette.size()];
            const CalloutLine line = calloutLineFor(in, values, j, ys[j].toDouble(), right);
            const QPointF points[] = {line.anchor, line.firstKnee, line.secondKnee, line.end};
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(withAlpha(color, 0.13), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPolyline(points, 4);
            painter->setPen(QPen(withAlpha(color, 0.86), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPolyline(points, 4);
            dot(line.anchor, 2.55, 0.15, color);
            dot(line.end, 2.15, 0.12, color);
        }
    };
    side(leftLabelYs_, leftCounts_, leftColors_, false);
    side(rightLabelYs_, rightCounts_, rightColors_, true);
    painter->restore();
}

QList<QPointF> backdropSpecklePositions(double width, double height) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return {};
    static const QPointF fractions[] = {{0.08, 0.20}, {0.24, 0.62}, {0.72, 0.28}, {0.88, 0.72}, {0.46, 0.84}};
    QList<QPointF> out;
    for (const QPointF& f : fractions) out << QPointF(f.x() * width, f.y() * height);
    return out;
}

BackdropSpecklePainter::BackdropSpecklePainter(QQuickItem* parent) : ShownPainter(parent) { setAntialiasing(true); }

void BackdropSpecklePainter::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit changed();
    update();
}

void BackdropSpecklePainter::paint(QPainter* painter) {
    if (painter) paintSpecks(*painter, width(), height(), dark_);
}

void BackdropSpecklePainter::paintSpecks(QPainter& painter, double width, double height, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? withAlpha(QColor(QStringLiteral("#7EC4FF")), 0.055)
                          : withAlpha(QColor(QStringLiteral("#3D95DC")), 0.07));
    for (const QPointF& dot : backdropSpecklePositions(width, height)) painter.drawEllipse(dot, 1.4, 1.4);
    painter.restore();
}

}  // namespace quorvinel

#include "moc_stats_chart_painters.cpp"
