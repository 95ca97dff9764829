#include "core/ui/app_colors.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/form_factor_context.h"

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

}  // namespace quorvinel
