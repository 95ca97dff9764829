// The title area fills the home screen's title opening at start-up.

#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvinel {
// Defined beside the routine; named here so the test links its object.
void fillHomeTitleOpeningHook();

namespace {

TEST(HomeTitleOpeningTest, TheStartRoutineFillsHomesHookWithTheTitleRoute) {
    home::CatalogScreenHooks::resetForTesting();
    ASSERT_FALSE(home::CatalogScreenHooks::instance().openTitle);
    const auto routines = StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame);
    const auto routine = std::find_if(routines.begin(), routines.end(),
                                      [](const StartRoutine& r) { return r.name == "CatalogScreenHooks.openTitle"; });
    ASSERT_NE(routine, routines.end());
    test::runTask(routine->run());
    const auto open = home::CatalogScreenHooks::instance().openTitle;
    ASSERT_TRUE(open);
    // Without the app's navigator nothing is pushed and the opening ends.
    home::CatalogTitleRoute route;
    route.initialTab = 1;
    Task<void> opened = open(nullptr, route);
    EXPECT_TRUE(opened.isReady());
    // The routine's own step, called directly, does the same.
    home::CatalogScreenHooks::resetForTesting();
    fillHomeTitleOpeningHook();
    EXPECT_TRUE(home::CatalogScreenHooks::instance().openTitle);
    home::CatalogScreenHooks::resetForTesting();
}

}  // namespace
}  // namespace quorvinel
