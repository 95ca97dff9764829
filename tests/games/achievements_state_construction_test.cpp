// The achievements leaderboard's state as its view makes it: nothing loads
// before the screen shows and no page yet.

#include "games/achievements/achievements_top_screen_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(GamesAchievementsScreenStateConstruction, Achievements) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Achievements top", test::make<AchievementsTopScreenState>,
         {{"loading", false}, {"hasPage", false}, {"rowCount", 0}, {"errorText", QString()}}},
    });
}

}  // namespace
}  // namespace quorvinel
