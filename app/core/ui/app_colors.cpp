#include "core/ui/app_colors.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/form_factor_context.h"

namespace quorvinel {

namespace {

// Counts the shown backdrops and tells every AppColors of a change.
struct BackdropColors : QObject {
    Q_OBJECT
public:
    int retained = 0;
signals:
    void changed();
};

BackdropColors& backdropColors() {
    static BackdropColors* colors = new BackdropColors;  // lives until exit
    return *colors;
}

}  // namespace

void AppColors::retainBackdrop() {
    if (++backdropColors().retained == 1) emit backdropColors().changed();
}

void AppColors::releaseBackdrop() {
    BackdropColors& colors = backdropColors();
    if (colors.retained > 0 && --colors.retained == 0) emit colors.changed();
}

bool AppColors::backdropShown() { return backdropColors().retained > 0; }

AppColors::AppColors(QObject* parent) : QObject(parent) {
    connect(&backdropColors(), &BackdropColors::changed, this, &AppColors::changed);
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

#include "app_colors.moc"
