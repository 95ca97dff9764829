// The root screen's schedule tab shows the schedule screen.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration scheduleTabRoutine{
    {QStringLiteral("RootTabScreens.schedule"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("scheduleScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Schedule/ScheduleScreen.qml")));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
