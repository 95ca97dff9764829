// The friend requests and friend suggestions screens' states as their views
// make them: nothing loads before the screen shows and the first load shown
// as running.

#include "messages/friends/friend_requests_screen_state.h"
#include "messages/friends/friend_users_screen_state.h"
#include "screen_states_fixture.h"

namespace quorvinel {
namespace {

using FriendPagesScreenStateConstruction = test::MessageScreenStates;

TEST_F(FriendPagesScreenStateConstruction, Friends) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"FriendRequestsScreen", test::make<FriendRequestsScreenState>,
         {{"loading", true}, {"busy", false}, {"incomingRows", QVariantList()}, {"outgoingRows", QVariantList()}}},
        {"Friend suggestions",
         [](test::ScreenStateProbe&) -> QObject* {
             auto* state = new FriendUsersScreenState;
             state->setMode(FriendUsersScreenMode::Suggestions);
             return state;
         },
         {{"loading", true}, {"hasPage", false}, {"rows", QVariantList()}, {"errorText", QString()}}},
    });
}

}  // namespace
}  // namespace quorvinel
