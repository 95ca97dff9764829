// Hands the root screen the settings page.
#include "core/startup/start_routines.h"
#include "shell/legacy_root_screen_state.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration settingsPageRoutine{
    {QStringLiteral("SettingsScreen.registerRootPage"), StartPhase::BeforeFirstFrame, 0, [] {
         RootScreenHooks::instance().settingsScreenUrl = QUrl(QStringLiteral("qrc:/Quorvinel/Settings/SettingsScreen.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
