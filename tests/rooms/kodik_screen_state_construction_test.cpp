// The room's Kodik view state as its view makes it: no page and no command
// before the view shows, both command sequences at 0.

#include "rooms/kodik/watch_room_kodik_view_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

TEST(RoomsKodikScreenStateConstruction, RoomsKodik) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"WatchRoomKodikView", make<WatchRoomKodikViewState>,
         {{"loading", true}, {"ready", false}, {"hasError", false}, {"playerLink", QString()}},
         {},
         {},
         [](QObject* object) {
             auto* state = static_cast<WatchRoomKodikViewState*>(object);
             EXPECT_EQ(state->seekSequence(), 0);
             EXPECT_EQ(state->playSequence(), 0);
         }},
    });
}

}  // namespace
}  // namespace quorvinel
