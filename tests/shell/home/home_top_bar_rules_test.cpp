// The home top bar's sizes by layout class, the search chrome's timing and
// the daily-wheel badge's day key.

#include "shell/home/home_top_bar_rules.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

TEST(HomeHeaderTest, TopBarSizesByLayoutClass) {
    struct Case {
        const char* name;
        HomeTopBarLayout layout;
        double button;
        double box;
        bool compact;
    };
    const Case cases[] = {
        {"wide", {1280, true, false, 1, true}, 40, 42, true},
        {"dense phone", {400, false, true, 3, false}, 34, 40, true},
        {"dense narrow phone", {340, false, true, 3, false}, 32, 38, true},
        {"phone landscape", {800, true, true, 1, false}, 31, 34, true},
        {"narrow", {340, false, true, 1, false}, 36, 40, true},
        {"landscape", {800, true, false, 1, false}, 34, 38, true},
        {"small", {370, false, true, 1, false}, 38, 44, false},
        {"otherwise", {420, false, true, 1, false}, 40, 44, false},
        {"dense but wide is wide", {420, false, false, 3, true}, 40, 42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HomeTopBarSizes sizes = homeTopBarSizes(c.layout);
        EXPECT_EQ(sizes.buttonSize, c.button);
        EXPECT_EQ(sizes.searchBoxHeight, c.box);
        EXPECT_EQ(sizes.compact, c.compact);
    }
}

TEST(HomeHeaderTest, SearchChromeTimingAndTheWheelBadgeKey) {
    using std::chrono::milliseconds;
    EXPECT_EQ(searchChromeDuration(true, false, true), milliseconds(440));
    EXPECT_EQ(searchChromeDuration(false, false, true), milliseconds(260));
    EXPECT_EQ(searchChromeDuration(true, false, false), milliseconds(280));
    EXPECT_EQ(searchChromeDuration(false, false, false), milliseconds(220));
    EXPECT_EQ(searchChromeDuration(true, true, true), milliseconds(0));
    EXPECT_EQ(todayDayNumber(QDate(2026, 12, 7)), 20261207);
    EXPECT_EQ(todayDayNumber(QDate(2027, 1, 31)), 20270131);
    EXPECT_EQ(dailyWheelHomeDialogClosedKey(5), QStringLiteral("daily_wheel_home_dialog_closed_day_key_5"));
    EXPECT_EQ(dailyWheelHomeDialogClosedKey(0), QStringLiteral("daily_wheel_home_dialog_closed_day_key_guest"));
}

}  // namespace
}  // namespace quorvinel::home
