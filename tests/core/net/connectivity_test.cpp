#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "net_test_support.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;
using test::LoopbackMirrors;
using test::runTask;
using test::spinUntil;
using test::TestHttpReply;

class ConnectivityTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override {
        // A probe still on its way would land in the next test.
        EXPECT_TRUE(spinUntil([] { return !ConnectivityProbe::instance().isProbing(); }));
        resetAll();
    }
    static void resetAll() {
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        AppReachability::instance().resetForTesting();
    }

    void setReachable(int index, bool reachable) {
        mirrors[index].route("/rest", reachable ? TestHttpReply{404, "no such method", "text/plain"}
                                                : TestHttpReply{503, "down", "text/plain"});
    }
    void setAllReachable(bool reachable) {
        for (int i = 0; i < 4; ++i) setReachable(i, reachable);
    }
    int probes() const {
        int total = 0;
        for (int i = 0; i < 4; ++i) total += mirrors.requestCount(i);
        return total;
    }
    bool check(bool force = true) { return runTask(probe.check({.force = force})); }
    static AppReachabilityStatus status() { return AppReachability::instance().status(); }

    FakeClock clock;
    LoopbackMirrors mirrors;
    ConnectivityProbe& probe = ConnectivityProbe::instance();
    ConnectivityMonitor& monitor = ConnectivityMonitor::instance();
};

TEST_F(ConnectivityTest, ListenersHearOnlyChanges) {
    QList<AppReachabilityStatus> heard;
    QObject context;
    QObject::connect(&AppReachability::instance(), &AppReachability::statusChanged, &context,
                     [&](AppReachabilityStatus status) { heard << status; });
    publishReachability(AppReachabilityStatus::Online);
    publishReachability(AppReachabilityStatus::Online);
    publishReachability(AppReachabilityStatus::Offline);
    EXPECT_EQ(heard, (QList<AppReachabilityStatus>{AppReachabilityStatus::Online, AppReachabilityStatus::Offline}));
}

TEST_F(ConnectivityTest, ProbeIsAPlainGetAndAnyAnswerBelow500CountsAsReachable) {
    setReachable(0, false);
    setReachable(1, true);
    EXPECT_TRUE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Online);
    ASSERT_EQ(mirrors[1].requests().size(), 1);
    const test::TestHttpRequest& request = mirrors[1].requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/rest");
    EXPECT_FALSE(request.headers.contains("x-app-auth-signature"));
    EXPECT_EQ(mirrors.requestCount(2), 0);  // the first reachable mirror decides
}

TEST_F(ConnectivityTest, ResultIsReusedForEightSecondsUnlessForced) {
    setAllReachable(true);
    EXPECT_TRUE(check(false));
    EXPECT_EQ(probes(), 1);
    clock.advance(5s);
    Task<bool> reused = probe.check();
    ASSERT_TRUE(reused.isReady());
    EXPECT_TRUE(reused.result());
    EXPECT_EQ(probes(), 1);
    EXPECT_TRUE(check(true));
    EXPECT_EQ(probes(), 2);
    clock.advance(8s);
    EXPECT_TRUE(check(false));
    EXPECT_EQ(probes(), 3);
}

TEST_F(ConnectivityTest, ConcurrentChecksShareTheProbeInFlight) {
    setAllReachable(false);
    Task<bool> first = probe.check({.force = true});
    Task<bool> second = probe.check({.force = true});
    EXPECT_FALSE(runTask(first));
    EXPECT_FALSE(runTask(second));
    EXPECT_EQ(probes(), 4);  // one probe over the four mirrors
}

TEST_F(ConnectivityTest, InTheBackgroundTheLastResultStands) {
    setAllReachable(true);
    EXPECT_TRUE(check());
    setAllReachable(false);
    monitor.onLifecycleChanged(AppLifecycleState::Paused);
    Task<bool> background = probe.check({.force = true});
    ASSERT_TRUE(background.isReady());
    EXPECT_TRUE(background.result());
    EXPECT_EQ(probes(), 1);
}

TEST_F(ConnectivityTest, WorkingAppGoesOfflineOnlyAfterSixFailuresOverFourteenSeconds) {
    setAllReachable(true);
    EXPECT_TRUE(check());
    setAllReachable(false);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(check()) << "failed check " << i;
        EXPECT_EQ(status(), AppReachabilityStatus::Online);
        clock.advance(2s);  // the sixth comes 10 s after the first
    }
    clock.advance(2s);
    EXPECT_FALSE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Offline);
    EXPECT_EQ(probe.lastResult(), false);

    // The first answer brings it back at once.
    setReachable(3, true);
    EXPECT_TRUE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Online);
}

TEST_F(ConnectivityTest, FreshStartWithoutNetworkPublishesOfflineOnTheThirdFailure) {
    setAllReachable(false);
    EXPECT_FALSE(check());
    EXPECT_FALSE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Unknown);
    EXPECT_EQ(probe.lastResult(), std::nullopt);
    EXPECT_FALSE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Offline);
    EXPECT_FALSE(check());
    EXPECT_EQ(status(), AppReachabilityStatus::Offline);
}

TEST_F(ConnectivityTest, AGoodReplyMarksOnlineAndResetsTheDamping) {
    setAllReachable(false);
    for (int i = 0; i < 3; ++i) check();
    ASSERT_EQ(status(), AppReachabilityStatus::Offline);
    probe.markOnline();
    EXPECT_EQ(status(), AppReachabilityStatus::Online);
    EXPECT_EQ(probe.lastResult(), true);
    // Counted afresh: five more failures still read as online.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(check());
}

TEST_F(ConnectivityTest, MonitorProbesWhileRetainedAndInTheForegroundOnly) {
    setAllReachable(true);
    monitor.retain();
    EXPECT_TRUE(monitor.isObservingLifecycle());
    ASSERT_TRUE(spinUntil([&] { return probes() == 1 && !probe.isProbing(); }));
    EXPECT_EQ(status(), AppReachabilityStatus::Online);

    clock.advance(12s);
    ASSERT_TRUE(spinUntil([&] { return probes() == 2 && !probe.isProbing(); }));
    clock.advance(12s);
    ASSERT_TRUE(spinUntil([&] { return probes() == 3 && !probe.isProbing(); }));

    // A second watcher adds no second timer.
    monitor.retain();
    ASSERT_TRUE(spinUntil([&] { return probes() == 4 && !probe.isProbing(); }));
    monitor.release();
    EXPECT_TRUE(monitor.isPeriodicCheckActive());

    monitor.onLifecycleChanged(AppLifecycleState::Paused);
    EXPECT_FALSE(monitor.isPeriodicCheckActive());
    clock.advance(60s);
    EXPECT_EQ(probes(), 4);

    // Back in the foreground: a check 1.2 s later, then every 12 s again.
    monitor.onLifecycleChanged(AppLifecycleState::Resumed);
    EXPECT_TRUE(monitor.inResumeGrace());
    EXPECT_TRUE(monitor.isPeriodicCheckActive());
    clock.advance(1199ms);
    EXPECT_EQ(probes(), 4);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return probes() == 5 && !probe.isProbing(); }));

    monitor.release();
    EXPECT_EQ(monitor.watchers(), 0);
    EXPECT_FALSE(monitor.isPeriodicCheckActive());
    EXPECT_FALSE(monitor.isObservingLifecycle());
    monitor.release();
    EXPECT_EQ(monitor.watchers(), 0);
}

TEST_F(ConnectivityTest, ResumeCheckIsDroppedWhenTheAppLeavesAgain) {
    setAllReachable(true);
    monitor.retain();
    ASSERT_TRUE(spinUntil([&] { return probes() == 1 && !probe.isProbing(); }));
    monitor.onLifecycleChanged(AppLifecycleState::Resumed);
    monitor.onLifecycleChanged(AppLifecycleState::Inactive);
    clock.advance(5s);
    EXPECT_EQ(probes(), 1);
    monitor.release();
}

TEST_F(ConnectivityTest, FailedCheckWithinTheResumeGraceKeepsOnline) {
    setAllReachable(true);
    monitor.retain();
    ASSERT_TRUE(spinUntil([&] { return probes() == 1 && !probe.isProbing(); }));
    setAllReachable(false);
    monitor.onLifecycleChanged(AppLifecycleState::Resumed);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(check());
        clock.advance(1s);
    }
    EXPECT_EQ(status(), AppReachabilityStatus::Online);
    monitor.release();
}

TEST_F(ConnectivityTest, LifecycleStateIsKeptWhileNobodyWatches) {
    setAllReachable(true);
    monitor.onLifecycleChanged(AppLifecycleState::Paused);
    monitor.onLifecycleChanged(AppLifecycleState::Resumed);
    // A screen that starts now finds the app in the foreground.
    monitor.retain();
    EXPECT_TRUE(monitor.isPeriodicCheckActive());
    ASSERT_TRUE(spinUntil([&] { return probes() == 1 && !probe.isProbing(); }));
    monitor.release();
}

}  // namespace
}  // namespace quorvinel
