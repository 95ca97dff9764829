// The root screen's messages tab shows the hub for the signed-in user; the
// root and the areas below messages open the hub, a personal dialog and a
// group chat as pages by name.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const QUrl kHubScreen(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesHubScreen.qml"));

const StartRoutineRegistration messagesHubTabRoutine{
    {QStringLiteral("RootTabScreens.messages"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens& screens = RootTabScreens::instance();
         screens.registerScreen(QStringLiteral("messages"), kHubScreen);
         screens.registerScreen(QStringLiteral("messagesHubScreen"), kHubScreen);
         screens.registerScreen(QStringLiteral("pmDialogScreen"),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml")));
         screens.registerScreen(QStringLiteral("groupChatScreen"),
                                QUrl(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml")));
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
