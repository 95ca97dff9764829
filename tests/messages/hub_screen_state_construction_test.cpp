// The messages hub's and its neighbour screens' states as their views make
// them: nothing loads before the screen shows, the sorts and filters at
// their defaults, and the first loads shown as running.

#include "messages/hub/messages_hub_screen_state.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/messages_archive_screen_state.h"
#include "messages/starts/pm_blocked_users_screen_state.h"
#include "messages/starts/recommend_anime_sheet_state.h"
#include "screen_states_fixture.h"

namespace quorvinel {
namespace {

using test::make;

using MessagesHubScreenStateConstruction = test::MessageScreenStates;

TEST_F(MessagesHubScreenStateConstruction, MessagesHub) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"MessagesHubScreen", make<MessagesHubScreenState>,
         {{"dialogSort", int(MessageDialogSort::Standard)}, {"friendReadFilter", int(FriendReadFilter::All)},
          {"friendSortOrder", int(FriendSortOrder::Newest)}, {"friendCount", 0}, {"incomingFriendRequests", 0},
          {"messagesQuery", QString()}, {"friendsQuery", QString()}}},
        {"Messages archive", make<MessagesArchiveScreenState>,
         {{"loading", true}, {"query", QString()}, {"pmRows", QVariantList()}, {"chatRows", QVariantList()}}},
        {"Blocked users of personal messages", make<PmBlockedUsersScreenState>,
         {{"loading", true}, {"rows", QVariantList()}}},
        {"Evening chat rules", [](test::ScreenStateProbe&) -> QObject* { return new EveningChatRulesViewState(7); },
         {{"busy", false}, {"reminderOn", false}}},
        {"RecommendAnimeSheet",
         [](test::ScreenStateProbe&) -> QObject* { return new RecommendAnimeSheetState({}, false); },
         {{"items", QVariantList()}, {"selectedItems", QVariantList()}, {"searchText", QString()},
          {"loadingMore", false}}},
    });
}

}  // namespace
}  // namespace quorvinel
