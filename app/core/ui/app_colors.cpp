#include "core/ui/app_colors.h"

#include "core/settings/app_theme_controller.h"

namespace quorvinel {

AppColors::AppColors(QObject* parent) : QObject(parent) {
    connect(&AppThemeController::instance(), &AppThemeController::changed, this, &AppColors::changed);
    connect(&AppThemeController::instance(), &AppThemeController::darkModeChanged, this, &AppColors::changed);
    connect(&AppThemeController::instance(), &AppThemeController::accentColorChanged, this, &AppColors::changed);
}

bool AppColors::dark() const { return AppThemeController::instance().isDark(); }
QColor AppColors::primary() const { return AppThemeController::instance().accentColor(); }

}  // namespace quorvinel
