#pragma once

// The process-wide objects of the core's sub-libraries as singletons of
// Quorvinel.Core. QML gets the C++-owned instance; no engine ever deletes it.

#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/settings/app_ui_mode.h"
#include "core/texts/app_texts.h"

#include <QQmlEngine>

namespace quorvinel::qml {

struct AppTextsSingleton {
    Q_GADGET
    QML_FOREIGN(quorvinel::AppTexts)
    QML_NAMED_ELEMENT(AppTexts)
    QML_SINGLETON
public:
    static AppTexts* create(QQmlEngine* engine, QJSEngine*);
};

struct AppSettingsSingleton {
    Q_GADGET
    QML_FOREIGN(quorvinel::AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_SINGLETON
public:
    static AppSettings* create(QQmlEngine*, QJSEngine*);
};

struct AppThemeControllerSingleton {
    Q_GADGET
    QML_FOREIGN(quorvinel::AppThemeController)
    QML_NAMED_ELEMENT(AppThemeController)
    QML_SINGLETON
public:
    static AppThemeController* create(QQmlEngine*, QJSEngine*);
};

// AppUi.Auto, AppUi.Desktop, ...: the values of AppSettings.uiMode.
namespace AppUiForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvinel::ui)
QML_NAMED_ELEMENT(AppUi)
}  // namespace AppUiForeign

}  // namespace quorvinel::qml
