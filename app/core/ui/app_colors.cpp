#include "core/ui/app_colors.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/form_factor_context.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

AppColors::AppColors(QObject* parent) : QObject(parent) {
    connect(&AppThemeController::instance(), &AppThemeController::changed, this, &AppColors::changed);
    connect(&AppThemeController::instance(), &AppThemeController::darkModeChanged, this, &AppColors::changed);
    connect(&AppThemeController::instance(), &AppThemeController::accentColorChanged, this, &AppColors::changed);
}

bool AppColors::dark() const { return AppThemeController::instance().isDark(); }
QColor AppColors::primary() const { return AppThemeController::instance().accentColor(); }

QColor AppColors::primaryText() const { return readableOn(primary(), pageBackground(), 3.5); }

double luminanceContrast(const QColor& a, const QColor& b) {
    const auto relative = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // std::minmax of two temporaries returns references to them: take values.
    const double first = relative(a), second = relative(b);
    const double low = std::min(first, second), high = std::max(first, second);
    return (high + 0.05) / (low + 0.05);
}

QColor readableOn(const QColor& ink, const QColor& ground, double minimum) {
    if (!ink.isValid() || !ground.isValid()) return ink;
    const bool lightGround = ground.lightnessF() >= 0.5;
    QColor color = ink;
    // 40 steps of 4 % reach black or white from any colour.
    for (int step = 0; step < 40 && luminanceContrast(color, ground) < minimum; ++step)
        color = lightGround ? color.darker(104) : color.lighter(104);
    return color;
}

const AppThemePalette& AppColors::palette() {
    const AppThemeController& theme = AppThemeController::instance();
    return AppThemeCache::instance().themeFor(theme.accentArgb(), theme.isDark());
}

QColor AppColors::surfaceOf(bool dark) {
    return AppThemeCache::instance().themeFor(AppThemeController::instance().accentArgb(), dark).surface;
}

QColor AppColors::themedOverlay(bool dark, double darkOpacity, double lightOpacity, const QColor& color) const {
    return themedOverlayColor(dark, surfaceOf(dark), darkOpacity, lightOpacity,
                              color.isValid() ? std::optional(color) : std::nullopt);
}

QColor AppColors::backdropAwareSurface(bool hasBackdrop, bool dark, double darkOpacity, double lightOpacity,
                                       const QColor& color) const {
    return backdropAwareSurfaceColor(hasBackdrop, dark, surfaceOf(dark), darkOpacity, lightOpacity,
                                     color.isValid() ? std::optional(color) : std::nullopt);
}

QColor backdropCardColor(bool onBackdrop, bool dark, const QColor& surface, double darkAlpha, double lightAlpha) {
    QColor color = onBackdrop ? (dark ? QColor(0x15253C) : QColor(Qt::white)) : surface;
    const double alpha = onBackdrop ? (dark ? darkAlpha : lightAlpha) : 0.22;
    color.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0));
    return color;
}

QColor AppColors::backdropCard(bool onBackdrop, bool dark, double darkAlpha, double lightAlpha) const {
    return backdropCardColor(onBackdrop, dark, surfaceOf(dark), darkAlpha, lightAlpha);
}

}  // namespace quorvinel

#include "moc_app_colors.cpp"
