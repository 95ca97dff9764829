// The hub's "Заявки" and "Найти друзей" open these pages; the public
// profile reaches the friend users page by its registered name.

#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_hooks.h"
#include "shell/root/root_tab_screens.h"

namespace quorvinel {
namespace {

const QUrl kRequestsScreen(QStringLiteral("qrc:/Quorvinel/Messages/Friends/FriendRequestsScreen.qml"));
const QUrl kUsersScreen(QStringLiteral("qrc:/Quorvinel/Messages/Friends/FriendUsersScreen.qml"));

const StartRoutineRegistration friendPagesRoutine{
    {QStringLiteral("FriendPages.pages"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("friendUsersScreen"), kUsersScreen);
         MessagesHubPages& pages = messagesHubPages();
         if (!pages.openFriendRequests) {
             pages.openFriendRequests = [](QQuickItem* view) -> Task<void> {
                 co_await pushPageAndAwait(view, kRequestsScreen, {});
             };
         }
         if (!pages.openFriendSuggestions) {
             pages.openFriendSuggestions = [](QQuickItem* view) -> Task<void> {
                 co_await pushPageAndAwait(view, kUsersScreen,
                                           {{QStringLiteral("mode"), QStringLiteral("suggestions")},
                                            {QStringLiteral("title"), QStringLiteral("Возможные друзья")}});
             };
         }
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
