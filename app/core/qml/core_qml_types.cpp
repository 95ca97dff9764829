#include "core/qml/core_qml_types.h"

#include "core/app_language.h"

namespace quorvinel::qml {
namespace {

template <class T>
T* cppOwned(T& object) {
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

}  // namespace

AppTexts* AppTextsSingleton::create(QQmlEngine*, QJSEngine*) { return cppOwned(connectAppLanguage()); }
AppSettings* AppSettingsSingleton::create(QQmlEngine*, QJSEngine*) { return cppOwned(AppSettings::instance()); }
AppThemeController* AppThemeControllerSingleton::create(QQmlEngine*, QJSEngine*) {
    return cppOwned(AppThemeController::instance());
}

}  // namespace quorvinel::qml

#include "moc_core_qml_types.cpp"
