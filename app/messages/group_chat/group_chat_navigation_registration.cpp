// A group chat opens its members' profiles (as seen from a conversation) and
// the search over its own messages.

#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "messages/group_chat/group_chat_navigation.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/hub/search/search_delegates.h"
#include "shell/root/root_pages.h"

#include <memory>

namespace quorvinel {

// The picked message's id, 0 when nothing was picked.
Task<qint64> openGroupChatSearch(qint64 userId, qint64 chatId) {
    if (userId < 1 || chatId < 1) co_return 0;
    std::unique_ptr<SearchDelegate> delegate = std::make_unique<GroupChatMessageSearchDelegate>(
        translateText(QStringLiteral("Поиск по беседе…")), userId, chatId);
    co_return co_await openMessageSearchPage(nullptr, std::move(delegate));
}

namespace {

const StartRoutineRegistration groupChatNavigationRoutine{
    {QStringLiteral("GroupChatScreenHooks.navigation"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         GroupChatScreenHooks& hooks = GroupChatScreenHooks::instance();
         if (!hooks.openPublicProfile) {
             hooks.openPublicProfile = [](qint64 userId) {
                 launch([userId] { return pushPublicProfilePage(userId, true); });
             };
         }
         if (!hooks.openSearch) {
             hooks.openSearch = [](GroupChatScreenState*, qint64 userId, qint64 chatId) {
                 return openGroupChatSearch(userId, chatId);
             };
         }
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
