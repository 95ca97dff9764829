#include "sync/device_sync_controller.h"

#include "core/boot/app_lifecycle.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/net/server_mirrors.h"
#include "sync_controller_fixture.h"


namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::kAt;
using test::kUser;
using test::runTask;

using Result = std::optional<DeviceSyncServerState>;

// Counts the passes the chain runs; each may be held until the test lets it end.
struct PassLog {
    int started = 0;
    int finished = 0;
    std::vector<bool> manual;
    bool hold = false;
    std::vector<Completer<void>> held;

    DeviceSyncOperations operations() {
        DeviceSyncOperations ops;
        ops.runPass = [this](DeviceSyncSession, bool isManual) -> Task<Result> {
            ++started;
            manual.push_back(isManual);
            if (hold) {
                Completer<void> release;
                held.push_back(release);
                co_await release.task();
            }
            ++finished;
            if (started == 1 && failFirst) throw MessageException("first pass broke");
            co_return std::nullopt;
        };
        return ops;
    }
    bool failFirst = false;
};

class DeviceSyncControllerTest : public test::DeviceSyncFixture {
protected:
    void SetUp() override {
        DeviceSyncFixture::SetUp();
        controller().setOperations(passes.operations());
    }
    void setSwitches(bool enabled, bool autoSync) {
        put(stateKey(u"enabled"), enabled);
        put(stateKey(u"auto"), autoSync);
        runTask(controller().onSessionChanged(true));
        controller().setOperations(passes.operations());
    }
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    PassLog passes;
};

// ---- binding

TEST_F(DeviceSyncControllerTest, BindingLoadsTheUsersStoredState) {
    put(stateKey(u"revision"), QStringLiteral("000123"));
    put(stateKey(u"confirmed_seq"), qint64(7));
    put(stateKey(u"enabled"), true);
    put(stateKey(u"auto"), true);
    put(stateKey(u"last_sync"), kAt);
    put(stateKey(u"tombstones"), QStringLiteral(R"({"recent:1:1":5,"recent:2:1":6})"));
    put(stateKey(u"cursor", 43), QStringLiteral("999"));
    const qint64 generation = controller().generation();
    runTask(controller().onSessionChanged(false));  // same key: nothing
    EXPECT_EQ(controller().generation(), generation);
    EXPECT_EQ(controller().revision(), "0");

    runTask(controller().onSessionChanged(true));
    EXPECT_EQ(controller().generation(), generation + 1);
    EXPECT_EQ(controller().revision(), "123");
    EXPECT_EQ(controller().cursor(), "123");
    EXPECT_EQ(controller().confirmedSeq(), 7);
    EXPECT_TRUE(controller().enabled());
    EXPECT_TRUE(controller().autoSync());
    EXPECT_EQ(controller().lastSyncAtMs(), kAt);
    EXPECT_EQ(controller().pendingCount(), 2);
    EXPECT_TRUE(controller().isPeriodicTimerActive());
    EXPECT_EQ(controller().userId(), kUser);

    signIn(43, QStringLiteral("other-hash"));
    runTask(controller().onSessionChanged(false));
    EXPECT_EQ(controller().userId(), 43);
    EXPECT_EQ(controller().cursor(), "999");
    EXPECT_FALSE(controller().enabled());
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().lastSyncAtMs(), 0);

    runTask(session().logout());
    runTask(controller().onSessionChanged(false));
    EXPECT_EQ(controller().userId(), 0);
    EXPECT_FALSE(controller().isPeriodicTimerActive());
    EXPECT_EQ(DeviceSyncController::deviceSyncSessionKey(), QString());
}

// Switching sync on first rewinds the stored cursor; a store that refuses
// that write ends the switch as a failure the section shows, not as an
// exception out of the action with the panel left as it was.
TEST_F(DeviceSyncControllerTest, TurningSyncOnWithACursorTheStoreRefusesIsAnError) {
    ASSERT_FALSE(controller().enabled());
    platform->replies.push_back(test::FakePreferencesPlatform::Reply::refuse);
    const std::optional<DeviceSyncServerState> state = runTask(controller().setSyncPreferences(true, true));
    EXPECT_FALSE(state);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Error);
    EXPECT_TRUE(controller().lastError().contains(QStringLiteral("Unable to persist preference \"%1\"").arg(stateKey(u"cursor"))))
        << controller().lastError().toStdString();
    EXPECT_FALSE(controller().enabled());
}

TEST_F(DeviceSyncControllerTest, SessionKeyIsTheIdAndTrimmedHashAndChecksAgainstTheLiveSession) {
    signIn(kUser, QStringLiteral("  padded-hash "));
    EXPECT_EQ(DeviceSyncController::deviceSyncSessionKey(), QStringLiteral("42:padded-hash"));
    runTask(controller().onSessionChanged(false));
    const DeviceSyncSession snapshot = controller().sessionSnapshot();
    EXPECT_TRUE(controller()._isSameSession(snapshot));
    // The same user with a new hash is another session, even before rebinding.
    signIn(kUser, QStringLiteral("new-hash"));
    EXPECT_FALSE(controller()._isSameSession(snapshot));
}

// ---- the chain

TEST_F(DeviceSyncControllerTest, OperationsRunOneAfterAnotherAndAFailureDoesNotBreakTheChain) {
    passes.hold = true;
    passes.failFirst = true;
    Task<Result> first = controller().syncNow(true);
    Task<Result> second = controller().syncNow(false);
    ASSERT_TRUE(test::spinUntil([&] { return passes.started == 1; }));
    test::spinFor(20ms);
    EXPECT_EQ(passes.started, 1);  // the second waits
    passes.hold = false;
    passes.held[0].complete();
    EXPECT_EQ(test::failureText(first), QStringLiteral("first pass broke"));
    EXPECT_FALSE(runTask(second));
    EXPECT_EQ(passes.started, 2);
    EXPECT_EQ(passes.manual, (std::vector<bool>{true, false}));
}

TEST_F(DeviceSyncControllerTest, AnOperationAskedForBeforeASignOutDoesNothing) {
    Task<Result> pass = controller().syncNow(true);
    Task<bool> import = controller().importLegacyProgress();
    signIn(43, QStringLiteral("other"));  // before the chain starts them
    EXPECT_FALSE(runTask(pass));
    EXPECT_FALSE(runTask(import));
    EXPECT_EQ(passes.started, 0);
}

// ---- timers

TEST_F(DeviceSyncControllerTest, PassTimerIsReplacedAndFiresOnce) {
    controller()._scheduleSync(false, false);
    EXPECT_EQ(controller().passTimerInterval(), 8000ms);
    advance(7s);
    controller()._scheduleSync(true, true);
    EXPECT_EQ(controller().passTimerInterval(), 250ms);
    advance(249ms);
    EXPECT_EQ(passes.started, 0);
    advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return passes.started == 1; }));
    advance(10s);
    EXPECT_EQ(passes.started, 1);
    EXPECT_EQ(passes.manual, std::vector<bool>{true});
}

TEST_F(DeviceSyncControllerTest, PeriodicPassesOnlyWithSyncAndAutoSync) {
    setSwitches(true, false);
    advance(75s);
    advance(75s);
    EXPECT_EQ(passes.started, 0);
    setSwitches(true, true);
    advance(74s);
    EXPECT_EQ(passes.started, 0);
    advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return passes.started == 1; }));
    advance(75s);
    ASSERT_TRUE(test::spinUntil([&] { return passes.started == 2; }));
    EXPECT_EQ(passes.manual, (std::vector<bool>{false, false}));
}

class DeviceSyncListenersTest : public DeviceSyncControllerTest {
protected:
    void SetUp() override {
        // The connectivity watch probes at once: let it fail on a closed port.
        qputenv("QUORVINEL_API_MIRRORS", "http://127.0.0.1:9");
        ServerMirrors::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        // Already online: one failed probe does not flip it.
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        DeviceSyncControllerTest::SetUp();
        runTask(controller().ensureInitialized());
        controller().setOperations(passes.operations());
    }
    void TearDown() override {
        AppLifecycle::instance().resetForTesting();
        DeviceSyncControllerTest::TearDown();
        ConnectivityMonitor::instance().resetForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
        AppReachability::instance().resetForTesting();
        ServerMirrors::instance().resetForTesting();
    }
    void touchRecentStore() { RecentlyViewedStore::instance().notifyChanged(); }
};

TEST_F(DeviceSyncListenersTest, StartingTwiceListensOnce) {
    const qint64 generation = controller().generation();
    runTask(controller().ensureInitialized());
    EXPECT_EQ(controller().generation(), generation);
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 1);
    test::SignalCount changed(&controller(), &DeviceSyncController::changed);
    touchRecentStore();
    EXPECT_TRUE(controller().isCaptureTimerActive());
    advance(450ms);
    ASSERT_TRUE(test::spinUntil([&] { return changed.count() == 1; }));
    test::spinFor(20ms);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DeviceSyncListenersTest, BackgroundStopsThePeriodicTimerAndResumingSyncsSoon) {
    setSwitches(true, true);
    EXPECT_TRUE(controller().isPeriodicTimerActive());
    AppLifecycle::instance().setState(AppLifecycleState::Hidden);
    EXPECT_TRUE(controller().foreground());
    EXPECT_TRUE(controller().isPeriodicTimerActive());
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(controller().foreground());
    EXPECT_FALSE(controller().isPeriodicTimerActive());
    advance(200s);
    EXPECT_EQ(passes.started, 0);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(controller().isPeriodicTimerActive());
    EXPECT_EQ(controller().passTimerInterval(), 250ms);
    advance(250ms);
    ASSERT_TRUE(test::spinUntil([&] { return passes.started == 1; }));
}

TEST_F(DeviceSyncListenersTest, ConnectivityEventsAreIgnoredInTheBackgroundAndNeverReplaceSyncing) {
    setSwitches(true, true);
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_FALSE(controller().isPassTimerActive());

    AppLifecycle::instance().setState(AppLifecycleState::Inactive);
    controller().bumpGenerationForTesting();  // nothing of the resume pass
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Offline);
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_TRUE(controller().isPassTimerActive());
    EXPECT_EQ(controller().passTimerInterval(), 250ms);
    AppReachability::instance().resetForTesting();
}

TEST_F(DeviceSyncListenersTest, ChangesDuringACaptureLeadToExactlyOneMorePass) {
    setSwitches(true, false);
    test::SignalCount changed(&controller(), &DeviceSyncController::changed);
    // A store operation that holds the chain keeps the capture waiting.
    Completer<void> release;
    Task<void> holding = RecentlyViewedStore::instance().runExclusive(
        [release](PreferencesStore&) -> Task<void> { co_await release.task(); });
    touchRecentStore();
    touchRecentStore();
    advance(450ms);
    test::spinFor(20ms);
    EXPECT_EQ(changed.count(), 0);  // waiting for the store
    touchRecentStore();
    touchRecentStore();
    EXPECT_FALSE(controller().isCaptureTimerActive());
    release.complete();
    runTask(holding);
    ASSERT_TRUE(test::spinUntil([&] { return changed.count() == 2; }));
    test::spinFor(20ms);
    advance(450ms);
    test::spinFor(20ms);
    EXPECT_EQ(changed.count(), 2);
    // Auto sync off: no pass was scheduled.
    EXPECT_FALSE(controller().isPassTimerActive());
}

TEST_F(DeviceSyncListenersTest, CaptureSchedulesAPassWithAutoSyncAndIgnoresTheEnginesOwnWrites) {
    setSwitches(true, true);
    // The engine writes a server record: its change event is not a local change.
    apply(serverState(QStringLiteral(R"({"enabled":true,"auto_sync":true,"revision":"2","next_cursor":"2","items":[%1]})")
                          .arg(test::recentRecordJson(5, 1, 100, kAt))));
    EXPECT_FALSE(controller().isCaptureTimerActive());
    EXPECT_FALSE(controller().applyingRemoteChanges());
    EXPECT_EQ(localKeys(), QStringList{"recent:5:1"});

    touchRecentStore();
    advance(450ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller().isPassTimerActive(); }));
    EXPECT_EQ(controller().passTimerInterval(), 8000ms);
    EXPECT_FALSE(controller().isPassManual());
}

TEST(DeviceSyncControllerErrors, DescribeErrorShowsTheMessageOnly) {
    const auto text = [](std::exception_ptr error) { return DeviceSyncController::describeError(error); };
    EXPECT_EQ(text(std::make_exception_ptr(MessageException("Server did not confirm the device sync sequence"))),
              QStringLiteral("Server did not confirm the device sync sequence"));
    EXPECT_EQ(text(std::make_exception_ptr(std::runtime_error("Exception:  spaced  "))), QStringLiteral("spaced"));
    EXPECT_EQ(text(std::make_exception_ptr(MessageException(QString(500, u'x')))).size(), 300);
}

TEST_F(DeviceSyncControllerTest, ErrorTextsNeverShowTheUserHash) {
    const QString text = DeviceSyncController::describeError(
        std::make_exception_ptr(MessageException(QStringLiteral("bad request user_hash=") + test::kUserHash)));
    EXPECT_FALSE(text.contains(test::kUserHash)) << text.toStdString();
    EXPECT_TRUE(text.startsWith("bad request user_hash="));
}

}  // namespace
}  // namespace quorvinel
