#include "games/wheel/screen/daily_wheel_orbit.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {

namespace {

double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

const QEasingCurve& emphasisCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        return c;
    }();
    return curve;
}

}  // namespace

int dailyWheelOrbitCardCount(bool lowResource, bool compact, double stageWidth) {
    if (lowResource) return compact && std::isfinite(stageWidth) && stageWidth < 238 ? 3 : 4;
    return compact ? 5 : 7;
}

QString dailyWheelOrbitKey(qint64 slot, const QString& prizeKey) {
    return QStringLiteral("orbit-") + QString::number(slot) + u'-' + prizeKey;
}

QList<DailyWheelOrbitEntry> dailyWheelOrbitEntries(const DailyWheelOrbitInput& in) {
    QList<DailyWheelOrbitEntry> out;
    const int n = in.cardCount;
    if (n <= 0) return out;
    const double pitch = std::isfinite(in.pitch) && in.pitch > 0 ? in.pitch : 128;
    // Huge offsets stay within what the slot arithmetic can hold.
    const double track = std::clamp(finiteOr0(in.trackOffset), -1e12, 1e12);
    const double browse = std::clamp(finiteOr0(in.browseOffset), -1e9, 1e9);
    const bool atLanding = in.landed && in.landedIndex.has_value();
    const double v = atLanding ? double(*in.landedIndex) : track / pitch + browse;
    const qint64 nearest = qint64(std::floor(track / pitch + browse + 0.5));
    const int count = dailyWheelOrbitCardCount(in.lowResource, in.compact, in.stageWidth);
    const qint64 g = qint64(std::floor(v));
    for (int j = 0; j < count; ++j) {
        DailyWheelOrbitEntry e;
        e.slot = g + j - count / 2 + 1;
        e.cardIndex = int(((e.slot % n) + n) % n);
        e.angle = 2 * std::numbers::pi / count * (double(e.slot) - v);
        e.depth = std::clamp((std::cos(e.angle) + 1) / 2, 0.0, 1.0);
        double emphasis = std::clamp((e.depth - 0.86) / 0.14, 0.0, 1.0);
        if (emphasis > 0 && emphasis < 1) emphasis = emphasisCurve().valueForProgress(emphasis);
        e.emphasis = emphasis;
        e.x = in.cx + in.rx * std::sin(e.angle);
        e.y = in.cy + in.ry * std::cos(e.angle);
        e.selected = atLanding ? e.slot == *in.landedIndex : e.slot == nearest;
        if (in.lowResource) e.selected = e.selected && in.landed;
        out.append(e);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DailyWheelOrbitEntry& a, const DailyWheelOrbitEntry& b) { return a.depth < b.depth; });
    return out;
}

DailyWheelCardPlacement dailyWheelOrbitCardPlacement(bool compact, double x, double y, double depth, double angle,
                                                     double emphasis) {
    DailyWheelCardPlacement p;
    p.width = compact ? 108 : 146;
    p.height = compact ? 126 : 158;
    const double lift = compact ? 46 : 68;
    p.dx = finiteOr0(x) - p.width / 2;
    p.dy = finiteOr0(y) - 0.76 * p.height - lift * finiteOr0(emphasis);
    p.scale = 0.44 * finiteOr0(depth) + 0.56 + 0.06 * finiteOr0(emphasis);
    p.rotation = -0.045 * std::sin(finiteOr0(angle));
    p.opacity = std::clamp(0.3 + 0.7 * finiteOr0(depth), 0.0, 1.0);
    return p;
}

DailyWheelCardPlacement dailyWheelLowResourceCardPlacement(double x, double y, double depth, double lift,
                                                           bool featured) {
    DailyWheelCardPlacement p;
    p.width = 108;
    p.height = 126;
    p.scale = 0.64 + 0.32 * finiteOr0(depth) + (featured ? 0.05 : 0);
    p.dx = finiteOr0(x) - 54;
    p.dy = finiteOr0(y) - 95.76 - finiteOr0(lift) * 34;
    return p;
}

QSizeF dailyWheelAllWinsDialogSize(int wins, double screenWidth, double screenHeight) {
    const double w = std::isfinite(screenWidth) ? screenWidth : 0;
    const double h = std::isfinite(screenHeight) ? screenHeight : 0;
    const int n = std::max(0, wins);
    const double width = std::max(280.0, std::min(640.0, w - 32));
    const double wanted = 76.0 * n + 116 + 8.0 * std::max(0, n - 1);
    const double bound = std::max(280.0, std::min(720.0, 0.82 * h));
    return {width, std::clamp(wanted, 280.0, bound)};
}

bool dailyWheelReactionChipUnder(bool showAll, double textScale, double width) {
    return showAll && ((std::isfinite(textScale) && textScale > 1.3) || width < 230);
}

int dailyWheelReactionTextLines(bool chipUnder, bool stacked) { return chipUnder ? 4 : (stacked ? 3 : 4); }

double dailyWheelRoundHalfAway(double v) { return std::isfinite(v) ? std::round(v) : 0; }

int dailyWheelCentredIndex(double mirror, double browseOffset, double pitch) {
    if (!std::isfinite(mirror) || !std::isfinite(browseOffset) || !(pitch > 0)) return 0;
    const double at = std::floor(mirror / pitch + browseOffset + 0.5);
    return int(std::clamp(at, -2e9, 2e9));
}

double dailyWheelDragTarget(double offset, double velocityX) {
    double target = dailyWheelRoundHalfAway(offset);
    if (std::isfinite(velocityX) && std::abs(velocityX) > 650) target += velocityX > 0 ? -1 : 1;
    return target;
}

double dailyWheelDragCards(double deltaX, bool wideLayout) { return -finiteOr0(deltaX) / (wideLayout ? 88 : 58); }

bool isEnoughOnScreen(double height, double visible) {
    if (!std::isfinite(height) || !std::isfinite(visible) || height <= 0 || visible <= 0) return false;
    const double need = std::min(height, std::clamp(0.18 * height, 72.0, 160.0));
    return visible >= need;
}

int DailyWheelScrollSum::add(double dx, double dy) {
    const double x = finiteOr0(dx);
    const double y = finiteOr0(dy);
    sum += std::abs(x) > std::abs(y) ? x : y;
    if (std::abs(sum) < 24) return 0;
    const int step = sum > 0 ? 1 : -1;
    sum = 0;
    return step;
}

}  // namespace quorvinel
