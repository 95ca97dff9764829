// The root screen's profile tab shows this area's tab view for guests and
// signed-in users alike; the view picks the auth gate or the own profile.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration profileTabScreenRoutine{
    {QStringLiteral("RootTabScreens.profile"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         const QUrl view(QStringLiteral("qrc:/Quorvinel/Profile/ProfileTabView.qml"));
         RootTabScreens::instance().registerScreen(QStringLiteral("profile_logged_in"), view);
         RootTabScreens::instance().registerScreen(QStringLiteral("profile_guest"), view);
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
