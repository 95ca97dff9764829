#include "core/startup/start_routines.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QtWebEngineQuick/QQuickWebEngineProfile>

using namespace std::chrono_literals;
using quorvinel::DesktopWebViewWarmupService;
using quorvinel::StartPhase;
using quorvinel::StartRoutines;

// The warm-up registers itself to run after the first frame: the web
// environment first, then 900 ms, then its hidden view loads once.
TEST(DesktopWebViewWarmupTest, RunsAfterTheFirstFrameAndLoadsItsViewOnce) {
    quorvinel::test::TempAppData appData;
    quorvinel::test::FakeClock clock;
    const auto routines = StartRoutines::instance().inPhase(StartPhase::AfterFirstFrame);
    const auto routine = std::find_if(routines.begin(), routines.end(),
                                      [](const auto& r) { return r.name == "DesktopWebViewWarmupService.warmUp"; });
    ASSERT_NE(routine, routines.end());

    auto& service = DesktopWebViewWarmupService::instance();
    auto run = routine->run();
    // The profile is made on the next turn of the loop, after queued input.
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return service.profile() != nullptr; }))
        << "the environment comes first";
    EXPECT_EQ(service.profile()->persistentStoragePath(), service.userDataFolder());
    clock.advance(899ms);
    EXPECT_FALSE(service.isWarmedUp());
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return run.isReady(); }, 60s));
    run.result();
    EXPECT_TRUE(service.isWarmedUp()) << "the blank page loaded in the hidden view";

    auto again = service.warmUp();
    EXPECT_TRUE(again.isReady()) << "once per process";
}
