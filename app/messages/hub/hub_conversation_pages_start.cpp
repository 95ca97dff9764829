// The hub's archive button and its "Заблокированные" open these pages; a
// conversation's "Добавить в беседу" reaches the hub's invitation sheet, and
// its search the message search page.

#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/hub/search/search_delegates.h"
#include "messages/pm/pm_dialog_screen_state.h"

namespace quorvinel {
namespace {

const QUrl kArchiveScreen(QStringLiteral("qrc:/Quorvinel/Messages/Starts/MessagesArchiveScreen.qml"));
const QUrl kBlockedUsersScreen(QStringLiteral("qrc:/Quorvinel/Messages/Starts/PmBlockedUsersScreen.qml"));

const StartRoutineRegistration conversationPagesRoutine{
    {QStringLiteral("MessagesHub.conversationPages"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         MessagesHubPages& pages = messagesHubPages();
         if (!pages.openArchive) {
             pages.openArchive = [](QQuickItem* view) -> Task<void> {
                 co_await pushPageAndAwait(view, kArchiveScreen, {});
             };
         }
         if (!pages.openBlockedUsers) {
             pages.openBlockedUsers = [](QQuickItem* view) -> Task<void> {
                 co_await pushPageAndAwait(view, kBlockedUsersScreen, {});
             };
         }
         PmDialogScreenState::setInviteSheet([](QQuickItem* view, UserProfile user) -> Task<void> {
             const auto show = messagesHubSheets().showInviteToGroupChatSheet;
             if (show) co_await show(view, std::move(user));
         });
         PmDialogScreenState::setMessageSearch([](QQuickItem* view, qint64 userId, qint64 peerId) -> Task<qint64> {
             std::unique_ptr<SearchDelegate> delegate =
                 std::make_unique<PmMessageSearchDelegate>(translateText(QStringLiteral("Поиск в ЛС…")), userId, peerId);
             co_return co_await openMessageSearchPage(view, std::move(delegate));
         });
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
