// The root screen's messages tab shows the hub for the signed-in user.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration messagesHubTabRoutine{
    {QStringLiteral("RootTabScreens.messages"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("messages"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesHubScreen.qml")));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
