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

const AppThemePalette& AppColors::palette() {
    const AppThemeController& theme = AppThemeController::instance();
    return AppThemeCache::instance().themeFor(theme.accentArgb(), theme.isDark());
}

QColor AppColors::themedOverlay(double darkOpacity, double lightOpacity, const QColor& color) const {
    return themedOverlayColor(dark(), surface(), darkOpacity, lightOpacity,
                              color.isValid() ? std::optional(color) : std::nullopt);
}

QColor AppColors::backdropAwareSurface(bool hasBackdrop, double darkOpacity, double lightOpacity,
                                       const QColor& color) const {
    return backdropAwareSurfaceColor(hasBackdrop, dark(), surface(), darkOpacity, lightOpacity,
                                     color.isValid() ? std::optional(color) : std::nullopt);
}

QColor backdropCardColor(bool onBackdrop, bool dark, const QColor& surface, double darkAlpha, double lightAlpha) {
    QColor color = onBackdrop ? (dark ? QColor(0x15253C) : QColor(Qt::white)) : surface;
    const double alpha = onBackdrop ? (dark ? darkAlpha : lightAlpha) : 0.22;
    color.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0));
    return color;
}

QColor AppColors::backdropCard(bool onBackdrop, double darkAlpha, double lightAlpha) const {
    return backdropCardColor(onBackdrop, dark(), surface(), darkAlpha, lightAlpha);
}

}  // namespace quorvinel
