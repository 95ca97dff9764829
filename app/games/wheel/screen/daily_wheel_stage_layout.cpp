#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace quorvinel {
namespace {

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
double clamp01(double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : (x > 0 ? 1.0 : 0.0); }
double smoothstep(double x) {
    const double c = clamp01(x);
    return c * c * (3 - 2 * c);
}
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Crossed bounds resolve to the lower one.
double clampSafe(double v, double lo, double hi) { return std::max(lo, std::min(v, std::max(lo, hi))); }

}  // namespace

double dailyWheelEaseOut(double x) {
    constexpr double x1 = 0.215, y1 = 0.61, x2 = 0.355, y2 = 1.0;
    const double t0 = clamp01(x);
    if (t0 <= 0) return 0;
    if (t0 >= 1) return 1;
    auto bez = [](double t, double p1, double p2) {
        const double mt = 1 - t;
        return 3 * mt * mt * t * p1 + 3 * mt * t * t * p2 + t * t * t;
    };
    // The curve's x grows monotonically: bisect for the parameter.
    double lo = 0, hi = 1, t = t0;
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bez(t, x1, x2) < t0)
            lo = t;
        else
            hi = t;
    }
    return bez(t, y1, y2);
}

DailyWheelStageLayout computeStageLayout(double width, double height) {
    DailyWheelStageLayout l;
    const double W = std::isfinite(width) && width > 0 ? width : 0;
    double H = height;
    if (std::isinf(H) && H > 0)
        H = W >= 760 ? 690 : 670;
    else if (!std::isfinite(H) || H < 0)
        H = 0;
    l.width = W;
    l.height = H;
    l.wideWidth = W >= 760;
    l.wideLayout = l.wideWidth && H >= 600;
    l.compact = !l.wideLayout;
    l.portraitPhone = !l.wideWidth && H >= W;
    l.smallPortrait = W < 760 && W <= H && H < 760;

    l.t0 = std::min(smoothstep((W - 720) / 80), smoothstep((H - 520) / 80));
    l.h1 = l.compact ? clamp01((H - 352) / 248) : 1;
    l.h2 = H > 730 ? clamp01((H - 730) / 330) : 0;
    if (l.wideLayout) {
        const double r = std::min({std::max(clamp01((W - 1200) / 400), clamp01((H - 690) / 240)),
                                   clamp01((W - 1080) / 520), clamp01((H - 620) / 310)});
        l.u = smoothstep(r);
    }

    l.centerX = W / 2;
    l.centerY = H * lerp(0.525 + 0.035 * dailyWheelEaseOut(l.h1),
                         0.56 + 0.025 * dailyWheelEaseOut(l.h2) + 0.034 * l.u, l.t0);
    const double cy = l.centerY;

    // The card orbit.
    const bool wide = l.wideLayout;
    const double g = wide ? 28 : 12, b = wide ? 80 : 58;
    const double A = W / 2 - g - b;
    l.sideRoom = A;
    const double k = 1 + 0.32 * l.u;
    const double cap = wide ? 430 : 240;
    const double base = std::clamp(std::min({wide ? 0.4 * W : 0.43 * W, cap, A}), 72.0, cap);
    if (!wide) {
        l.orbitX = l.centerX;
        l.orbitY = cy;
        l.orbitRx = std::min(base * k, A);
        l.orbitRy = std::min(std::min(0.105 * H, 76.0) * k, 0.105 * H);
        l.arenaX = l.orbitX;
        l.arenaY = l.orbitY;
    } else {
        const double artW = kDailyWheelHallDesktopArt.width(), artH = kDailyWheelHallDesktopArt.height();
        const double s = std::max(W / artW, H / artH);
        const QPointF origin((W - artW * s) / 2, (H - artH * s) / 2);
        const double z = 1.08 + 0.07 * l.u;
        const QPointF m(W / 2, H / 2);
        const QPointF arena = m + z * (origin + s * QPointF(836, 435) + QPointF(0, 24 * l.u) - m);
        l.arenaX = arena.x();
        l.arenaY = arena.y();
        l.arenaRx = 540 * s * z;
        l.arenaRy = 193 * s * z;
        l.orbitX = l.arenaX;
        l.orbitY = l.arenaY;
        const double n = std::max(48.0, std::min(l.orbitY - 64, H - l.orbitY - 64));
        l.orbitRx = std::min(l.arenaRx, A);
        l.orbitRy = std::min(l.arenaRy, n);
    }
    // A stage narrower than its side gaps has no room: no negative radii.
    l.orbitRx = std::max(0.0, l.orbitRx);
    l.orbitRy = std::max(0.0, l.orbitRy);
    if (!wide) {
        l.arenaRx = 1.06 * l.orbitRx;
        l.arenaRy = 1.18 * l.orbitRy;
    }

    // The dock.
    l.dockWidth = l.compact ? std::max(W - 28, 0.0) : std::clamp(W - 44, 0.0, 940.0);
    l.dockLift = 14 + 16 * l.t0;
    const double Q = l.dockLift;

    // The heroine's box.
    const double d = smoothstep((W - 600) / 400);
    const double rw = lerp(226, 350, d), rh = lerp(300, 420, d), side = lerp(0, 72, d);
    double hh = std::min({std::max(0.0, (cy - 16) / 0.7), std::max(0.0, (H - Q - 99 - cy) / 0.3),
                          std::max(0.0, W - 2 * side) / (rw / rh), 3 * rh});
    hh = std::max(0.0, finiteOr(hh, 0));
    l.heroineHeight = hh;
    l.heroineWidth = hh * rw / rh;
    l.heroineTop = cy - 0.7 * hh;

    // The reaction card.
    const double c = std::clamp(0.24 * W, 280.0, 340.0);
    const double reach = std::max(0.18 * l.heroineWidth, 0.075 * W);
    l.cardStart = W / 2 + reach + 10;
    l.cardBeside = l.wideLayout && W >= 900 && l.cardStart + c + 16 <= W;
    l.cardBottomLimit = H - Q - 88;
    if (l.cardBeside) {
        l.cardWidth = c;
        l.cardLeft = clampSafe(l.cardStart, 16, std::max(16.0, W - c - 16));
        l.cardTop = l.heroineTop + 0.12 * l.heroineHeight;
        l.cardMargin = 16;
    } else {
        l.cardWidth = std::max(W - 24, 0.0);
        l.cardLeft = 12;
        l.cardMargin = 12;
        l.cardTop = l.portraitPhone ? H - Q - 88 : std::max(l.heroineTop - 12, 12.0);
    }

    // The decoration showcase (phones and tablets).
    l.showcaseSize = std::clamp(std::min(0.62 * l.heroineWidth, l.portraitPhone ? 140.0 : 108.0), 72.0, 140.0);
    l.showcaseLeft = W / 2 - l.showcaseSize / 2;
    l.showcaseTop = clampSafe(l.heroineTop + 0.08 * l.heroineHeight, 12, std::max(12.0, H - Q - 90 - l.showcaseSize));
    return l;
}

DailyWheelReactionCardPlacement dailyWheelReactionCardPlacement(double left, double width, double top, double margin,
                                                                double bottomLimit, double parentWidth,
                                                                double childHeight) {
    DailyWheelReactionCardPlacement p;
    p.width = std::max(0.0, finiteOr(width, 0));
    // A negative margin would push the card off the stage: none instead.
    margin = std::max(0.0, finiteOr(margin, 0));
    bottomLimit = finiteOr(bottomLimit, 0);
    p.maxHeight = std::max(0.0, bottomLimit - margin);
    p.height = std::clamp(finiteOr(childHeight, 0), 0.0, p.maxHeight);
    p.x = clampSafe(finiteOr(left, 0), 0, std::max(0.0, finiteOr(parentWidth, 0) - p.width));
    p.y = clampSafe(finiteOr(top, margin), margin, std::max(margin, bottomLimit - p.height));
    return p;
}

const DailyWheelHeroine& dailyWheelHeroineFor(int multiplier) {
    static const DailyWheelHeroine heroines[] = {
        {1, QString::fromUtf8("АИРИ"), QStringLiteral("assets/daily_carousel/heroines/airi_x1.webp"), {864, 1821},
         QColor(0x62DFFF)},
        {2, QString::fromUtf8("МИРА"), QStringLiteral("assets/daily_carousel/heroines/mira_x2.webp"), {1024, 1536},
         QColor(0x8F7CFF)},
        {5, QString::fromUtf8("РЕЙНА"), QStringLiteral("assets/daily_carousel/heroines/reina_x5.webp"), {864, 1821},
         QColor(0xFF69BE)},
        {10, QString::fromUtf8("ХИКАРИ"), QStringLiteral("assets/daily_carousel/heroines/hikari_x10.webp"), {864, 1821},
         QColor(0xFFCE61)},
    };
    if (multiplier >= 10) return heroines[3];
    if (multiplier >= 5) return heroines[2];
    if (multiplier >= 2) return heroines[1];
    return heroines[0];
}

int stageRasterDecodeWidth(int limit, double devicePixelRatio, double displayedWidth, double scale, int bucket) {
    const int cap = std::max(24, limit);
    if (!std::isfinite(displayedWidth) || displayedWidth <= 0) return cap;
    const double ratio =
        std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? std::clamp(devicePixelRatio, 1.0, 3.0) : 1.0;
    const double factor = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    const double neededReal = std::ceil(displayedWidth * ratio * factor);
    if (!std::isfinite(neededReal) || neededReal >= double(cap)) return cap;
    const qint64 needed = qint64(neededReal);
    const qint64 b = std::max(1, bucket);
    const qint64 rounded = b * ((b + needed - 1) / b);
    return int(std::clamp<qint64>(rounded, 24, cap));
}

namespace {

int fitDecodeWidth(std::optional<int> maximum, QSizeF art, QSizeF box, double ratio, double scale, bool cover) {
    const double artW = art.width(), artH = art.height();
    int limit = std::isfinite(artW) ? int(std::clamp(std::round(artW), 24.0, 1e9)) : 24;
    if (maximum) limit = std::min(limit, std::max(24, *maximum));
    auto ok = [](double v) { return std::isfinite(v) && v > 0; };
    if (!ok(box.width()) || !ok(box.height()) || !ok(artW) || !ok(artH)) return limit;
    const double fx = box.width() / artW, fy = box.height() / artH;
    const double displayed = artW * (cover ? std::max(fx, fy) : std::min(fx, fy));
    return stageRasterDecodeWidth(limit, ratio, displayed, scale, 64);
}

}  // namespace

int stageCoverDecodeWidth(std::optional<int> maximum, QSizeF art, QSizeF box, double devicePixelRatio, double scale) {
    return fitDecodeWidth(maximum, art, box, devicePixelRatio, scale, true);
}

int stageContainDecodeWidth(std::optional<int> maximum, QSizeF art, QSizeF box, double devicePixelRatio) {
    return fitDecodeWidth(maximum, art, box, devicePixelRatio, 1.05, false);
}

QList<int> dailyWheelCountChoices(const QList<int>& offered, int chosen) {
    std::set<int> choices;
    for (int c : offered)
        if (c > 0) choices.insert(c);
    if (chosen > 0) choices.insert(chosen);
    return QList<int>(choices.begin(), choices.end());
}

QString dailyWheelStageActionLabel() {
    const QString translated = translateText(QStringLiteral("Крутить карусель")).trimmed();
    if (translated.isEmpty()) return translateText(QStringLiteral("КРУТИТЬ"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return translated.split(spaces, Qt::SkipEmptyParts).value(0).toUpper();
}

bool dailyWheelShowAllOffered(int winCount, int spinCount) {
    return winCount >= 2 && (spinCount == 2 || spinCount == 5 || spinCount == 10);
}

double dailyWheelShowAllSheetStart(int winCount) { return winCount > 4 ? 0.78 : 0.62; }

QPointF dailyWheelParallaxTarget(double x, double y, double width, double height) {
    if (!(std::isfinite(width) && width > 0 && std::isfinite(height) && height > 0)) return {};
    if (!std::isfinite(x) || !std::isfinite(y)) return {};
    const double a = std::clamp(x / width - 0.5, -0.5, 0.5);
    const double b = std::clamp(y / height - 0.5, -0.5, 0.5);
    return {2 * a, 2 * b};
}

}  // namespace quorvinel

#include "moc_daily_wheel_stage_layout.cpp"
