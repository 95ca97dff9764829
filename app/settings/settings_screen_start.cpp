// Hands the root screen the settings page.
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration settingsPageRoutine{
    {QStringLiteral("RootTabScreens.settings"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("settingsScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Settings/SettingsScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
