// The root screen's tournaments tab and its pushed tournaments page show
// this area's screen.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration tournamentsScreenRoutine{
    {QStringLiteral("RootTabScreens.tournaments"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(
             QStringLiteral("tournamentsScreen"),
             QUrl(QStringLiteral("qrc:/Quorvinel/Games/Tournaments/TournamentsScreen.qml")));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
