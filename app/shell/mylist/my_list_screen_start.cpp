// The root screen's my-list tab shows the my-list screen.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration myListTabRoutine{
    {QStringLiteral("RootTabScreens.myList"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("myListScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Shell/MyList/MyListScreen.qml")));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
