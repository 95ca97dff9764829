// The friend requests screen's state as its view makes it: nothing loads
// before the screen shows and the first load shown as running.

#include "messages/friends/friend_requests_screen_state.h"
#include "screen_states_fixture.h"

namespace quorvinel {
namespace {

using ScreenStateConstruction = test::MessageScreenStates;

TEST_F(ScreenStateConstruction, Friends) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"FriendRequestsScreen", test::make<FriendRequestsScreenState>,
         {{"loading", true}, {"busy", false}, {"incomingRows", QVariantList()}, {"outgoingRows", QVariantList()}}},
    });
}

}  // namespace
}  // namespace quorvinel
