// Hands the root switch the TV shell it shows on the TV form factor, and the
// home tab its TV home.
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration tvRootShellRoutine{
    {QStringLiteral("RootTabScreens.tvRootShell"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("tvRootShell"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvRootShell.qml")));
         // The home tab's TV variant.
         RootTabScreens::instance().registerScreen(QStringLiteral("tvHomeScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvHomeScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
