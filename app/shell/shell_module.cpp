#include "shell/shell_module.h"

#include "core/app_language.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/app_texts.h"
#include "core/ui/core_ui_module.h"

#include <QQmlEngine>

void qml_register_types_Quorvinel_Shell();

namespace quorvinel {

void registerShellModule(QQmlEngine& engine) {
    static const bool registered = [] {
        // The process-wide state views bind to, as singletons of Quorvinel.Core.
        const char* uri = "Quorvinel.Core";
        qmlRegisterSingletonInstance(uri, 1, 0, "AppTexts", &connectAppLanguage());
        qmlRegisterSingletonInstance(uri, 1, 0, "AppSettings", &AppSettings::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "AppThemeController", &AppThemeController::instance());
        qmlRegisterSingletonInstance(uri, 1, 0, "MediaFullscreenRegistry", &MediaFullscreenRegistry::instance());
        registerCoreUiModule();
        qml_register_types_Quorvinel_Shell();
        return true;
    }();
    (void)registered;
    engine.addImportPath(QStringLiteral("qrc:/"));
}

}  // namespace quorvinel
