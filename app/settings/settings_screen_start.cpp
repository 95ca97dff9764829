// Hands the root screen the settings pages (desktop and TV).
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration settingsPageRoutine{
    {QStringLiteral("RootTabScreens.settings"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("settingsScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Settings/SettingsScreen.qml")));
         RootTabScreens::instance().registerScreen(QStringLiteral("tvSettingsScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Settings/TvSettingsScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
