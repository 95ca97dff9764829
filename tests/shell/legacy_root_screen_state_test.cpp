#include "core/boot/app_lifecycle.h"
#include "core/service_reset.h"
#include "shell/legacy_root_screen_state.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

class LegacyRootScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        RootScreenHooks::instance().checkForUpdate = [this](LegacyRootScreenState&) { ++updateChecks; };
        RootScreenHooks::instance().loadContinueWatching = [this](LegacyRootScreenState&, bool, bool) -> Task<void> {
            ++dashboardLoads;
            co_return;
        };
        RootScreenHooks::instance().useWideDesktopLayout = [this] { return wide; };
    }
    void TearDown() override { resetServicesForTesting(); }

    test::FakeClock clock;
    int updateChecks = 0;
    int dashboardLoads = 0;
    bool wide = false;
};

TEST_F(LegacyRootScreenStateTest, QuickResumesRunOneRefresh650msAfterTheLast) {
    LegacyRootScreenState state;
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    clock.advance(300ms);
    state.onAppLifecycleChanged(AppLifecycleState::Resumed);
    clock.advance(649ms);
    EXPECT_EQ(updateChecks, 0);
    clock.advance(1ms);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(dashboardLoads, 0);
    EXPECT_FALSE(state.isResumeRefreshPending());
}

TEST_F(LegacyRootScreenStateTest, OtherStatesDoNothingAndTheSkipFlagIsUsedOnce) {
    wide = true;
    LegacyRootScreenState state;
    state.onAppLifecycleChanged(AppLifecycleState::Inactive);
    state.onAppLifecycleChanged(AppLifecycleState::Paused);
    EXPECT_FALSE(state.isResumeRefreshPending());
    state.setSkipNextResume(true);
    state.onAppLifecycleChanged(AppLifecycleState::Resumed);
    EXPECT_FALSE(state.skipNextResume());
    EXPECT_FALSE(state.isResumeRefreshPending());
    state.onAppLifecycleChanged(AppLifecycleState::Resumed);
    clock.advance(650ms);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(dashboardLoads, 1);
}

TEST_F(LegacyRootScreenStateTest, AStateGoneBeforeItsTimerRunsNothing) {
    {
        LegacyRootScreenState state;
        state.onAppLifecycleChanged(AppLifecycleState::Resumed);
    }
    clock.advance(1s);
    EXPECT_EQ(updateChecks, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

}  // namespace
}  // namespace quorvinel
