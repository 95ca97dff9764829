#include "core/ui/rank_style.h"

#include "core/ui/rank_badge_shimmer.h"

#include <QQmlEngine>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvinel {
namespace {

struct RankRow {
    QRgb start, end, accent, glow, text;
};

// The glows are drawn at 0.20.
constexpr std::array<RankRow, 20> kLadder{{
    {0x28364A, 0x151E2C, 0x5D7392, 0x2D476D, 0xF4F8FF},
    {0x244A78, 0x132A45, 0x63A7FF, 0x3C7FD5, 0xF3F8FF},
    {0x18598B, 0x10314C, 0x57C1FF, 0x298BC8, 0xF2FBFF},
    {0x264A95, 0x141F4D, 0x7FA3FF, 0x365FD6, 0xF5F7FF},
    {0x1F5F86, 0x113449, 0x6DD7FF, 0x269CC2, 0xF2FCFF},
    {0x245C58, 0x13312F, 0x5FD7C8, 0x278779, 0xF3FFFD},
    {0x2A6641, 0x173522, 0x7BE37D, 0x286E42, 0xF5FFF6},
    {0x206F55, 0x103A2D, 0x56E1AC, 0x248E69, 0xF3FFF8},
    {0x4357A8, 0x231A56, 0xA3B2FF, 0x4850A8, 0xF8F8FF},
    {0x5B46A7, 0x2D184F, 0xBE93FF, 0x573E96, 0xFDF9FF},
    {0x6C3E96, 0x33183F, 0xD18BFF, 0x532B76, 0xFFF8FF},
    {0x7A3D7F, 0x3A1838, 0xFF97E8, 0x603664, 0xFFF7FD},
    {0x8A4E34, 0x402010, 0xFFB47A, 0x784A2F, 0xFFFAF4},
    {0x956018, 0x46300C, 0xFFD36F, 0x996518, 0xFFFBF2},
    {0xB07B18, 0x4E360C, 0xFFE082, 0xB07B18, 0xFFFCF3},
    {0x96531B, 0x4B220C, 0xFFB96D, 0x8D4818, 0xFFF8F3},
    {0x8B303C, 0x45151D, 0xFF8EA2, 0x82303D, 0xFFF7F8},
    {0x962C24, 0x48120F, 0xFF887D, 0x962C24, 0xFFF7F5},
    {0x1C557F, 0x10263E, 0x86C9FF, 0x2A6799, 0xF4FBFF},
    {0x8B6A1B, 0x31240A, 0xFFE089, 0x926E1D, 0xFFFCF4},
}};

QColor rankAlpha(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor rankHsl(double hue, double saturation, double lightness) {
    return QColor::fromHslF(float(std::fmod(hue, 360.0) / 360.0), float(saturation), float(lightness));
}

double rankLerp(double a, double b, double t) { return a + (b - a) * t; }

double rankClampedFraction(double t) { return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0); }

RankStyle rankDarkStyle(qint64 level) {
    RankStyle style;
    if (level <= 20) {
        const RankRow& row = kLadder[size_t(level - 1)];
        style.gradientStart = QColor(row.start);
        style.gradientEnd = QColor(row.end);
        style.accent = QColor(row.accent);
        style.glow = rankAlpha(QColor(row.glow), 0.20);
        style.textColor = QColor(row.text);
        style.icon = int(level);
        return style;
    }
    // Modulo first: a huge level must not overflow.
    const qint64 k = level - 1;
    const double h = double((29 * (k % 360)) % 360);
    style.gradientStart = rankHsl(h, 0.58, 0.32);
    style.gradientEnd = rankHsl(std::fmod(h + 18, 360.0), 0.55, 0.18);
    style.accent = rankHsl(h, 0.78, 0.68);
    style.glow = rankAlpha(style.accent, 0.18);
    style.textColor = QColor(0xFDFEFF);
    style.icon = int(k % 20) + 1;
    return style;
}

}  // namespace

// Every row is an outlined icon of its own: the icon font has filled forms only.
QString RankStyle::iconSource() const {
    return QStringLiteral("qrc:/assets/rank_icons/rank_%1.svg").arg(icon, 2, 10, QLatin1Char('0'));
}

QColor mixTowardsWhite(const QColor& color, double share) {
    const auto mix = [share](int c) { return std::clamp(int(std::lround(c + (255 - c) * share)), 0, 255); };
    const QColor rgb = color.toRgb();
    return QColor(mix(rgb.red()), mix(rgb.green()), mix(rgb.blue()), mix(rgb.alpha()));
}

QColor softenRankColor(const QColor& color, double lightnessStep, double saturationFactor, double whiteShare) {
    const QColor source = color.toHsl();
    float h = 0, s = 0, l = 0, a = 0;
    source.getHslF(&h, &s, &l, &a);
    const double saturation = std::clamp(double(s) * saturationFactor, 0.0, 1.0);
    const double lightness = std::clamp(double(l) + lightnessStep, 0.0, 0.9);
    QColor softened = QColor::fromHslF(h < 0 ? 0.0f : h, float(saturation), float(lightness), a);
    return mixTowardsWhite(softened.toRgb(), whiteShare);
}

RankStyle rankStyleFor(qint64 level, bool dark) {
    const RankStyle base = rankDarkStyle(std::max<qint64>(level, 1));
    if (dark) return base;
    RankStyle light = base;
    light.gradientStart = softenRankColor(base.gradientStart, 0.18, 0.52, 0.74);
    light.gradientEnd = softenRankColor(base.gradientEnd, 0.24, 0.44, 0.84);
    light.accent = softenRankColor(base.accent, 0.06, 0.6, 0.42);
    light.glow = rankAlpha(mixTowardsWhite(light.accent, 0.55), 0.2);
    float hue = base.accent.toHsl().hslHueF();
    if (hue < 0) hue = 0;
    light.textColor = QColor::fromHslF(hue, 0.26f, 0.30f).toRgb();
    return light;
}

RankHaloMeasures rankHaloMeasures(double tierFraction, bool compact) {
    const double t = rankClampedFraction(tierFraction);
    RankHaloMeasures m;
    m.extra = compact ? rankLerp(8, 18, t) : rankLerp(12, 28, t);
    m.restStrength = compact ? rankLerp(0.14, 0.30, t) : rankLerp(0.12, 0.24, t);
    m.restScale = 1 + (compact ? 0.08 : 0.06) * t;
    m.pulseAmplitude = rankLerp(0.018, 0.085, t);
    return m;
}

std::pair<double, double> rankHaloAt(const RankHaloMeasures& m, double v) {
    const double p = (std::sin(2 * M_PI * v) + 1) / 2;
    return {std::clamp(m.restStrength * (0.82 + 0.34 * p), 0.0, 1.0), m.restScale + m.pulseAmplitude * p};
}

std::optional<std::chrono::milliseconds> rankEmblemPulse(bool animated, bool compact, bool tickersEnabled,
                                                         bool motionAllowed, double tierFraction) {
    return rankBadgeShimmer(animated && compact, tickersEnabled && motionAllowed, tierFraction, true);
}

RankStyles* RankStyles::create(QQmlEngine*, QJSEngine*) { return new RankStyles; }

RankStyle RankStyles::styleFor(double level, bool dark) const {
    const double shown = std::isfinite(level) ? std::clamp(level, -1e9, 1e9) : 1.0;
    return rankStyleFor(qint64(std::llround(shown)), dark);
}

QColor RankStyles::alpha(const QColor& color, double opacity) const { return rankAlpha(color, opacity); }

QVariantMap RankStyles::halo(double tierFraction, bool compact) const {
    const RankHaloMeasures m = rankHaloMeasures(tierFraction, compact);
    return {{QStringLiteral("extra"), m.extra},
            {QStringLiteral("strength"), m.restStrength},
            {QStringLiteral("scale"), m.restScale}};
}

QVariantMap RankStyles::haloAt(double tierFraction, bool compact, double v) const {
    const auto [strength, scale] = rankHaloAt(rankHaloMeasures(tierFraction, compact), v);
    return {{QStringLiteral("strength"), strength}, {QStringLiteral("scale"), scale}};
}

int RankStyles::pulsePeriod(bool animated, bool compact, bool tickersEnabled, bool motionAllowed,
                            double tierFraction) const {
    const auto period = rankEmblemPulse(animated, compact, tickersEnabled, motionAllowed, tierFraction);
    return period ? int(period->count()) : 0;
}

}  // namespace quorvinel

#include "moc_rank_style.cpp"
