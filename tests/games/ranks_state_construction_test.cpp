// The ranks screen's and the profile game panel's states as their views make
// them: nothing loads, spins or glows before the view shows, and the
// tournament activity starts as an empty first page.

#include "games/ranks/profile_game_panel_state.h"
#include "games/ranks/ranks_screen_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(GamesRanksStartsScreenStateConstruction, Ranks) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Ranks", test::make<RanksScreenState>, {{"currentTab", 0}}},
        {"Profile game panel", test::make<ProfileGamePanelState>,
         {{"activityItems", QVariantList()}, {"activityLoaded", false}, {"glowRunning", false}, {"rotating", false},
          {"tournamentPageIndex", 0}, {"prizePageIndex", 0}}},
    });
}

}  // namespace
}  // namespace quorvinel
