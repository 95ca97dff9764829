#include "core/boot/app_lifecycle.h"
#include "core/service_reset.h"
#include "shell/legacy_root_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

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

// The start sequence and the top bar's bridge wait for the first frame that
// shows the root: a root made hidden in a shown window (the shell is made out
// of sight while the boot screen shows) starts them once it shows, not at a
// frame drawn while it was hidden.
TEST_F(LegacyRootScreenStateTest, TheFirstFrameIsTheFirstThatShowsTheRoot) {
    int registered = 0;
    RootScreenHooks::instance().registerDesktopNavigation = [&](LegacyRootScreenState&) { ++registered; };
    test::useSoftwareRendering();
    QQuickWindow window;
    window.resize(200, 120);
    window.show();
    QQuickItem holder(window.contentItem());
    holder.setVisible(false);
    QQuickItem view(&holder);
    LegacyRootScreenState state;
    state.setView(&view);
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; }, Qt::QueuedConnection);
    state.scheduleFirstFrame();
    ASSERT_TRUE(test::spinUntil([&] {
        window.update();
        return frames >= 3;
    }));
    EXPECT_EQ(registered, 0) << "frames drawn while the root was hidden were taken for its first";

    holder.setVisible(true);
    EXPECT_TRUE(test::spinUntil([&] { return registered == 1; })) << "the first frame that shows it did not count";
    const int shownAt = frames;
    ASSERT_TRUE(test::spinUntil([&] {
        window.update();
        return frames >= shownAt + 2;
    }));
    EXPECT_EQ(registered, 1) << "once only";
}

}  // namespace
}  // namespace quorvinel
