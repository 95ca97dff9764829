#include "core/theme/app_theme_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

// D65 white point.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double linearToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
double srgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double labF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
double labFInverse(double t) {
    const double cube = t * t * t;
    return cube > 216.0 / 24389 ? cube : (116 * t - 16) / (24389.0 / 27);
}

struct Lch {
    double l, c, h;
};

Lch lchOf(QColor color) {
    const double r = srgbToLinear(color.redF()), g = srgbToLinear(color.greenF()), b = srgbToLinear(color.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    double h = std::atan2(bb, a) * 180 / std::numbers::pi;
    if (h < 0) h += 360;
    return {l, std::hypot(a, bb), h};
}

// Opaque RGB from 8-bit hex.
QColor fixed(QRgb rgb) { return QColor::fromRgb(rgb); }
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

QColor toneColor(double hue, double chroma, double tone) {
    tone = std::clamp(tone, 0.0, 100.0);
    if (tone >= 100) return QColor(255, 255, 255);
    if (tone <= 0) return QColor(0, 0, 0);
    // Lower the chroma until the colour fits in sRGB, so the tone holds.
    for (double c = std::max(0.0, chroma); c >= 0; c -= 1) {
        const double a = c * std::cos(hue * std::numbers::pi / 180), b = c * std::sin(hue * std::numbers::pi / 180);
        const double fy = (tone + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        const double x = kXn * labFInverse(fx), y = kYn * labFInverse(fy), z = kZn * labFInverse(fz);
        const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
        const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
        const double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
        const bool inGamut = r >= -1e-4 && r <= 1.0001 && g >= -1e-4 && g <= 1.0001 && bl >= -1e-4 && bl <= 1.0001;
        if (inGamut || c < 1)
            return QColor::fromRgbF(float(linearToSrgb(r)), float(linearToSrgb(g)), float(linearToSrgb(bl)));
    }
    return QColor();
}

AppThemePalette buildAppThemePalette(QRgb accentArgb, bool dark) {
    const QColor accent = QColor::fromRgba(accentArgb);
    const Lch seed = lchOf(accent);
    const double hue = seed.h;
    // The tonal-spot scheme: the primary keeps the seed's chroma (at least
    // 36), secondary 16, tertiary 24 turned by 60°, neutrals 4 and 8.
    const double primaryChroma = std::max(seed.c, 36.0);
    const auto primaryTone = [&](double t) { return toneColor(hue, primaryChroma, t); };
    const auto secondaryTone = [&](double t) { return toneColor(hue, 16, t); };
    const auto tertiaryTone = [&](double t) { return toneColor(std::fmod(hue + 60, 360), 24, t); };
    const auto neutral = [&](double t) { return toneColor(hue, 4, t); };
    const auto neutralVariant = [&](double t) { return toneColor(hue, 8, t); };
    const auto errorTone = [&](double t) { return toneColor(25, 84, t); };
    // Dark themes take the light tone of a role pair, light ones the dark tone.
    const auto pick = [dark](double darkTone, double lightTone) { return dark ? darkTone : lightTone; };

    AppThemePalette p;
    p.dark = dark;
    p.primary = accent;
    p.surface = fixed(dark ? 0x0F1D31 : 0xFFFFFF);
    p.outlineVariant = fixed(dark ? 0x223754 : 0xD6E2F0);
    p.pageBackground = fixed(dark ? 0x081221 : 0xF4F8FD);
    p.card = fixed(dark ? 0x0F1D31 : 0xFFFFFF);
    p.dialog = fixed(dark ? 0x0F1D31 : 0xFFFFFF);
    p.inputFill = fixed(dark ? 0x13243C : 0xFFFFFF);
    p.navigationBar = fixed(dark ? 0x0C182A : 0xFFFFFF);
    p.navigationIndicator = withAlpha(accent, dark ? 0.16 : 0.14);
    p.switchThumbOn = fixed(0xFFFFFF);
    p.switchThumbOff = fixed(dark ? 0xE8EEF8 : 0xF8FAFC);
    p.switchTrackOn = withAlpha(accent, dark ? 0.72 : 0.65);
    p.switchTrackOff = fixed(dark ? 0x2A3F5C : 0xD6DEEB);
    p.selection = withAlpha(accent, dark ? 0.24 : 0.20);

    p.onPrimary = primaryTone(pick(20, 100));
    p.primaryContainer = primaryTone(pick(30, 90));
    p.onPrimaryContainer = primaryTone(pick(90, 10));
    p.secondary = secondaryTone(pick(80, 40));
    p.onSecondary = secondaryTone(pick(20, 100));
    p.secondaryContainer = secondaryTone(pick(30, 90));
    p.onSecondaryContainer = secondaryTone(pick(90, 10));
    p.tertiary = tertiaryTone(pick(80, 40));
    p.onTertiary = tertiaryTone(pick(20, 100));
    p.onSurface = neutral(pick(90, 10));
    p.onSurfaceVariant = neutralVariant(pick(80, 30));
    p.surfaceVariant = neutralVariant(pick(30, 90));
    p.outline = neutralVariant(pick(60, 50));
    p.inverseSurface = neutral(pick(90, 20));
    p.onInverseSurface = neutral(pick(20, 95));
    p.error = errorTone(pick(80, 40));
    p.onError = errorTone(pick(20, 100));
    p.errorContainer = errorTone(pick(30, 90));
    p.onErrorContainer = errorTone(pick(90, 10));
    return p;
}

AppThemeCache& AppThemeCache::instance() {
    static AppThemeCache cache;
    return cache;
}

const std::pair<AppThemePalette, AppThemePalette>& AppThemeCache::themesFor(QRgb accentArgb) {
    if (!built_ || argb_ != accentArgb) {
        argb_ = accentArgb;
        themes_ = {buildAppThemePalette(accentArgb, false), buildAppThemePalette(accentArgb, true)};
        built_ = true;
        ++builds_;
    }
    return themes_;
}

void AppThemeCache::reset() {
    built_ = false;
    argb_ = 0;
    builds_ = 0;
}

}  // namespace quorvinel
