// The root screen's state: tabs, history, the inline wheel, polling, the
// start sequence and the reactions to the session, on a fake clock with
// recording hooks.

#include "core/boot/app_lifecycle.h"
#include "core/log/app_log_service.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/errors.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/recent_post_comments.h"
#include "support/fresh_services.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

FormFactorContext contextFor(RootLayout layout) {
    switch (layout) {
    case RootLayout::Wide: return FormFactorContext(QSizeF(1280, 820), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    case RootLayout::SideMenu:
        return FormFactorContext(QSizeF(1000, 700), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    case RootLayout::Phone: break;
    }
    return FormFactorContext(QSizeF(390, 844), 1, TargetPlatform::Linux, AppUiMode::Mobile);
}

class LegacyRootTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        // Keeps the wired comments load off the network.
        AppReachability::instance().publish(AppReachabilityStatus::Offline);
        RootScreenHooks& hooks = RootScreenHooks::instance();
        hooks.refreshPmUnread = [this](LegacyRootScreenState&) { record("unread"); };
        hooks.resetPmUnreadState = [this](LegacyRootScreenState&) { record("unread-reset"); };
        hooks.pumpAppNotices = [this](LegacyRootScreenState&) { record("notices"); };
        hooks.clearNoticeQueue = [this](LegacyRootScreenState&) { record("notices-clear"); };
        hooks.loadContinueWatching = [this](LegacyRootScreenState&, bool, bool) -> Task<void> {
            record("continue");
            if (failContinueWatching) throw StateException(QStringLiteral("store unreadable"));
            co_return;
        };
        hooks.loadWideDailyWheelSummary = [this](LegacyRootScreenState&, bool force) { record(force ? "wheel-forced" : "wheel"); };
        hooks.checkForUpdate = [this](LegacyRootScreenState&) { record("update"); };
        hooks.isMessagesCompactMode = [this] { return messagesCompact; };
        hooks.exitMessagesCompactMode = [this] {
            record("exit-compact");
            messagesCompact = false;
        };
        hooks.publishDesktopNavigationState = [this] { record("publish"); };
        hooks.clearDesktopNavigation = [this] { record("nav-clear"); };
        hooks.refreshDecorCatalog = [this]() -> Task<void> {
            record("decor");
            co_return;
        };
    }
    void TearDown() override {
        state.reset();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void record(const QString& event) { events.append(event); }
    int count(const QString& event) const { return int(events.count(event)); }

    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void signOut() { UserSession::instance().clearCurrent(); }

    LegacyRootScreenState& make(RootLayout layout) {
        layout_ = layout;
        state = std::make_unique<LegacyRootScreenState>();
        state->setContextSourceForTesting([this] { return contextFor(layout_); });
        QObject::connect(state.get(), &LegacyRootScreenState::signInSheetRequested, [this] { record("sheet"); });
        QObject::connect(state.get(), &LegacyRootScreenState::changed, [this] { ++rebuilds; });
        return *state;
    }
    // A wide root screen started and past its first frame by `after`.
    LegacyRootScreenState& startedWide(std::chrono::milliseconds after) {
        LegacyRootScreenState& s = make(RootLayout::Wide);
        s.start();
        s.onFirstFrame();
        clock.advance(after);
        return s;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<LegacyRootScreenState> state;
    RootLayout layout_ = RootLayout::Phone;
    QStringList events;
    int rebuilds = 0;
    bool messagesCompact = false;
    bool failContinueWatching = false;
};

TEST_F(LegacyRootTabsTest, SelectTabFollowsItsSteps) {
    struct Row {
        const char* name;
        RootLayout layout;
        bool signedIn;
        int from;
        bool wheelInline;
        int index;
        int tab;
        QList<int> back;
        int generation;
        bool sheet;
        int unreadRefreshes;
        bool wheelCompleted;
    };
    const Row rows[] = {
        {"guest messages opens the sheet", RootLayout::Wide, false, 1, false, 4, 1, {}, 0, true, 0, false},
        {"below range", RootLayout::Wide, true, 1, false, -1, 1, {}, 0, false, 0, false},
        {"past the last tab", RootLayout::Wide, true, 1, false, 6, 1, {}, 0, false, 0, false},
        {"far out of range", RootLayout::Wide, true, 1, false, 99, 1, {}, 0, false, 0, false},
        {"same tab", RootLayout::Wide, true, 2, false, 2, 2, {}, 0, false, 0, false},
        {"same tab closes the inline wheel", RootLayout::Wide, true, 2, true, 2, 2, {}, 0, false, 0, true},
        {"wide records history", RootLayout::Wide, true, 0, false, 3, 3, {0}, 0, false, 0, false},
        {"side menu records none", RootLayout::SideMenu, true, 0, false, 3, 3, {}, 0, false, 0, false},
        {"phone records none", RootLayout::Phone, true, 0, false, 3, 3, {}, 0, false, 0, false},
        {"entering tournaments", RootLayout::Phone, true, 0, false, 5, 5, {}, 1, false, 0, false},
        {"messages refreshes unread", RootLayout::Wide, true, 0, false, 4, 4, {0}, 0, false, 1, false},
        {"guest other tab", RootLayout::Phone, false, 0, false, 2, 2, {}, 0, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        if (row.signedIn) {
            signIn(7);
        } else {
            signOut();
        }
        LegacyRootScreenState& s = make(row.layout);
        s.start();
        if (row.from != 0) s.selectTab(row.from);
        bool wheelDone = false;
        if (row.wheelInline) {
            launch([&]() -> Task<void> {
                co_await s.openDailyWheel();
                wheelDone = true;
            });
            ASSERT_TRUE(s.wheelInline());
        }
        const int generationBefore = s.tournamentsGeneration();
        const QList<int> backBefore = s.backHistory();
        events.clear();

        s.selectTab(row.index);

        EXPECT_EQ(s.selectedTab(), row.tab);
        QList<int> addedBack = s.backHistory().mid(backBefore.size());
        EXPECT_EQ(addedBack, row.back);
        EXPECT_EQ(s.tournamentsGeneration() - generationBefore, row.generation);
        EXPECT_EQ(count("sheet"), row.sheet ? 1 : 0);
        EXPECT_EQ(count("unread"), row.unreadRefreshes);
        EXPECT_EQ(wheelDone, row.wheelCompleted);
        EXPECT_FALSE(s.wheelInline() && row.wheelCompleted);
        EXPECT_TRUE(s.isTabBuilt(row.tab));
        if (row.sheet) s.signInSheetClosed();
    }
}

TEST_F(LegacyRootTabsTest, WideHistoryKeepsTheLast80AndTournamentsResetItsHeaderOnEntryOnly) {
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.start();
    s.selectTab(1);
    s.selectTab(2);
    EXPECT_EQ(s.backHistory(), (QList<int>{0, 1}));
    EXPECT_TRUE(s.forwardHistory().isEmpty());
    for (int i = 0; i < 81; ++i) s.selectTab(i % 2 == 0 ? 3 : 0);
    ASSERT_EQ(s.backHistory().size(), 80);
    // The oldest entries went: the last one recorded is the tab before the last switch.
    EXPECT_EQ(s.backHistory().last(), 0);
    EXPECT_EQ(s.backHistory().first(), 3);

    // A history step records nothing.
    s.setHistoryStepInProgress(true);
    s.selectTab(1);
    s.setHistoryStepInProgress(false);
    EXPECT_EQ(s.backHistory().last(), 0);

    QJSEngine engine;
    const QJSValue back = engine.evaluate(QStringLiteral("(function() {})"));
    s.selectTab(5);
    EXPECT_EQ(s.tournamentsGeneration(), 1);
    s.applyEmbeddedHeader(true, QStringLiteral("Кубок"), back, QJSValue());
    EXPECT_TRUE(s.headerDetailOpen());
    const int before = rebuilds;
    s.applyEmbeddedHeader(true, QStringLiteral("Кубок"), back, QJSValue());
    EXPECT_EQ(rebuilds, before) << "an unchanged header rebuilds nothing";
    s.applyEmbeddedHeader(true, QStringLiteral("Кубок"), engine.evaluate(QStringLiteral("(function() {})")),
                          QJSValue());
    EXPECT_EQ(rebuilds, before + 1) << "another back action is a change";
    s.selectTab(5);
    EXPECT_EQ(s.tournamentsGeneration(), 1) << "re-entering changes nothing";
    EXPECT_TRUE(s.headerDetailOpen());
    s.selectTab(0);
    s.selectTab(5);
    EXPECT_EQ(s.tournamentsGeneration(), 2);
    EXPECT_FALSE(s.headerDetailOpen());
    EXPECT_EQ(s.headerTitle(), QStringLiteral("Турниры"));
}

TEST_F(LegacyRootTabsTest, LeavingMessagesLeavesCompactModeFirstAndTheLayoutFollowsIt) {
    signIn(7);
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.start();
    s.selectTab(4);
    messagesCompact = true;
    // The compact messages window is never wide.
    EXPECT_EQ(s.layout(), RootLayout::SideMenu);
    events.clear();
    s.selectTab(4);
    EXPECT_EQ(count("exit-compact"), 0) << "the messages tab keeps the compact window";
    s.selectTab(1);
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events.first(), "exit-compact");
    EXPECT_EQ(events.last(), "publish");
    EXPECT_EQ(s.layout(), RootLayout::Wide);
    EXPECT_EQ(s.backHistory(), (QList<int>{0, 4})) << "history is recorded in the layout that holds now";
}

TEST_F(LegacyRootTabsTest, TheLayoutFollowsTheWindowAcrossTheWideThresholds) {
    struct Row {
        QSizeF size;
        AppUiMode mode;
        RootLayout layout;
    };
    const Row rows[] = {
        {{1040, 620}, AppUiMode::Desktop, RootLayout::Wide},   {{1039, 620}, AppUiMode::Desktop, RootLayout::SideMenu},
        {{1040, 619}, AppUiMode::Desktop, RootLayout::SideMenu}, {{800, 1200}, AppUiMode::Tablet, RootLayout::SideMenu},
        {{1280, 820}, AppUiMode::Mobile, RootLayout::Phone},
    };
    LegacyRootScreenState& s = make(RootLayout::Phone);
    for (const Row& row : rows) {
        s.setContextSourceForTesting([row] { return FormFactorContext(row.size, 1, TargetPlatform::Linux, row.mode); });
        EXPECT_EQ(s.layout(), row.layout) << row.size.width() << "x" << row.size.height();
        EXPECT_EQ(s.useRoomyLayout(), row.layout != RootLayout::Phone);
    }
}

TEST_F(LegacyRootTabsTest, TheInlineWheelCompletesOnceAndReloadsTheSummary) {
    signIn(7);
    LegacyRootScreenState& s = make(RootLayout::SideMenu);
    s.start();
    int done = 0;
    launch([&]() -> Task<void> {
        co_await s.openDailyWheel();
        ++done;
    });
    // A second open while inline waits for the same close.
    launch([&]() -> Task<void> {
        co_await s.openDailyWheel();
        ++done;
    });
    ASSERT_TRUE(s.wheelInline());
    EXPECT_TRUE(s.wheelCompletionPending());
    events.clear();
    s.closeInlineWheel();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(s.wheelInline());
    EXPECT_EQ(count("wheel-forced"), 1);
    s.closeInlineWheel();
    EXPECT_EQ(count("wheel-forced"), 1) << "closing twice is harmless";

    // On a phone the wheel is a page, and its target tab is selected.
    LegacyRootScreenState& phone = make(RootLayout::Phone);
    phone.start();
    int pages = 0;
    QObject::connect(&phone, &LegacyRootScreenState::dailyWheelScreenRequested, [&] { ++pages; });
    phone.requestDailyWheel();
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(phone.wheelInline());
    phone.dailyWheelScreenClosed(2);
    EXPECT_EQ(phone.selectedTab(), 2);
    phone.dailyWheelScreenClosed(-1);
    EXPECT_EQ(phone.selectedTab(), 2);
}

TEST_F(LegacyRootTabsTest, AGuestWhoDismissedTheStartSheetGetsItOnlyFromASignInAction) {
    LegacyRootScreenState& s = startedWide(250ms);
    ASSERT_EQ(count("sheet"), 1);
    s.signInSheetClosed();
    EXPECT_TRUE(s.signInSheetOpen()) << "the start sheet keeps its flag";
    // The automatic prompts stay quiet; the messages tab and a sign-in button open it.
    launch([&]() -> Task<void> { co_await s.showGuestSignInSheet(); });
    EXPECT_EQ(count("sheet"), 1);
    s.selectTab(4);
    EXPECT_EQ(count("sheet"), 2);
    EXPECT_EQ(s.selectedTab(), 0);
    s.signInSheetClosed();
    EXPECT_FALSE(s.signInSheetOpen());
    s.promptSignInFromTab();
    EXPECT_EQ(count("sheet"), 3);
    events.clear();
    s.signInSheetClosed();
    EXPECT_EQ(count("unread"), 1) << "a tab's sign-in request refreshes the unread total after the sheet";
}

TEST_F(LegacyRootTabsTest, TheStartSequenceRunsOnItsTimeline) {
    struct Row {
        const char* name;
        RootLayout layout;
        bool signedIn;
        bool failContinue;
        QStringList expected;  // "<ms> <event>"
        int signInAt = -1;     // a guest signs in on the sheet then (ms)
    };
    const Row rows[] = {
        {"wide, signed in", RootLayout::Wide, true, false,
         {"950 unread", "1450 notices-clear", "1450 notices", "1800 continue", "1800 wheel", "2700 update"}},
        {"wide, failing continue watching", RootLayout::Wide, true, true,
         {"950 unread", "1450 notices-clear", "1450 notices", "1800 continue", "1800 wheel", "2700 update"}},
        {"side menu, guest", RootLayout::SideMenu, false, false,
         {"250 sheet", "950 unread-reset", "1450 notices-clear", "2350 update"}},
        {"phone, signed in", RootLayout::Phone, true, false,
         {"950 unread", "1450 notices-clear", "1450 notices", "2350 update"}},
        // The sign-in started the polling for its viewer: the notice step
        // leaves it running, and with it the notices queued and the friend
        // requests put off since.
        {"phone, a guest signed in on the sheet before the notice step", RootLayout::Phone, false, false,
         {"250 sheet", "600 notices-clear", "600 unread-reset", "600 unread", "600 notices-clear", "600 notices",
          "600 unread", "600 notices", "950 unread", "2350 update"},
         600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.signedIn) {
            signIn(7);
        } else {
            signOut();
        }
        failContinueWatching = row.failContinue;
        LegacyRootScreenState& s = make(row.layout);
        s.start();
        QStringList timeline;
        int at = 0;
        RootScreenHooks::instance().refreshDecorCatalog = []() -> Task<void> { co_return; };
        events.clear();
        s.onFirstFrame();
        s.onFirstFrame();  // once per state
        for (; at <= 3000; at += 50) {
            if (at == row.signInAt) signIn(7);
            for (const QString& event : events) timeline.append(QString::number(at) + " " + event);
            events.clear();
            clock.advance(50ms);
        }
        EXPECT_EQ(timeline, row.expected);
        if (row.signedIn || row.signInAt >= 0) {
            EXPECT_TRUE(s.isUnreadPolling());
            EXPECT_TRUE(s.isNoticePolling());
            if (row.signInAt < 0) {
                EXPECT_EQ(s.isRecentCommentsTimerActive(), row.layout == RootLayout::Wide);
                EXPECT_EQ(s.isWheelSummaryTimerActive(), row.layout == RootLayout::Wide);
            }
        } else {
            EXPECT_FALSE(s.isUnreadPolling());
            EXPECT_FALSE(s.isNoticePolling());
            s.signInSheetClosed();
        }
    }
}

TEST_F(LegacyRootTabsTest, PollingRunsOnlySignedInAndSignOutOnMessagesStopsIt) {
    signIn(7);
    LegacyRootScreenState& s = make(RootLayout::Phone);
    s.start();
    s.startPmUnreadPolling();
    s.startNoticePolling();
    s.startPmUnreadPolling();  // a restart never doubles the timer
    events.clear();
    clock.advance(90s);
    EXPECT_EQ(count("unread"), 3) << "every 25 s";
    EXPECT_EQ(count("notices"), 2) << "every 45 s";

    s.selectTab(4);
    s.setUnreadTotal(3);
    events.clear();
    signOut();
    EXPECT_EQ(s.selectedTab(), 0);
    EXPECT_EQ(s.unreadTotal(), 0);
    EXPECT_FALSE(s.isUnreadPolling());
    EXPECT_FALSE(s.isNoticePolling());
    EXPECT_GE(count("unread-reset"), 1);
    events.clear();
    clock.advance(120s);
    EXPECT_EQ(count("unread"), 0);
    EXPECT_EQ(count("notices"), 0);

    // Another user signs in: fresh pages and polling at once.
    signIn(8);
    EXPECT_EQ(s.myListKey(), QStringLiteral("my_list_8"));
    EXPECT_EQ(s.messagesKey(), QStringLiteral("messages_8"));
    EXPECT_EQ(s.profileKey(), QStringLiteral("profile_logged_in"));
    EXPECT_TRUE(s.isUnreadPolling());
    EXPECT_GE(count("unread"), 1);
    EXPECT_GE(count("notices"), 1);
}

// In the tray or minimised the dashboard's lists are not seen: their timers
// wait until the window shows again (its resume refresh loads them), while
// the unread and notice polls that raise notifications keep their pace.
TEST_F(LegacyRootTabsTest, HiddenTheDashboardTimersWaitAndTheNotifyingPollsGoOn) {
    signIn(7);
    LegacyRootScreenState& s = startedWide(3s);
    ASSERT_TRUE(s.isRecentCommentsTimerActive() && s.isWheelSummaryTimerActive());
    for (const AppLifecycleState hidden : {AppLifecycleState::Paused, AppLifecycleState::Hidden}) {
        SCOPED_TRACE(int(hidden));
        s.onAppLifecycleChanged(hidden);
        EXPECT_FALSE(s.isRecentCommentsTimerActive());
        EXPECT_FALSE(s.isWheelSummaryTimerActive());
        EXPECT_TRUE(s.isUnreadPolling());
        EXPECT_TRUE(s.isNoticePolling());
        events.clear();
        clock.advance(225s);  // nine unread and five notice periods
        EXPECT_EQ(count("unread"), 9) << "every 25 s";
        EXPECT_EQ(count("notices"), 5) << "every 45 s";
        EXPECT_EQ(count("wheel-forced"), 0);

        // A sign-in while hidden does not start them either.
        signIn(8);
        EXPECT_FALSE(s.isRecentCommentsTimerActive() || s.isWheelSummaryTimerActive());

        events.clear();
        s.onAppLifecycleChanged(AppLifecycleState::Resumed);
        EXPECT_TRUE(s.isRecentCommentsTimerActive());
        EXPECT_TRUE(s.isWheelSummaryTimerActive());
        clock.advance(2min);
        EXPECT_EQ(count("wheel-forced"), 2) << "the resume refresh, then the timer's own";
    }
}

TEST_F(LegacyRootTabsTest, ASessionChangeResetsHistoryAndClampsTheTab) {
    signIn(7);
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.start();
    s.selectTab(1);
    s.selectTab(2);
    s.setWheelSummaryForTesting(QVariant(1));
    s.setSelectedTabForTesting(9);
    signIn(8);
    EXPECT_TRUE(s.backHistory().isEmpty());
    EXPECT_EQ(s.selectedTab(), 5);
    EXPECT_TRUE(s.isTabBuilt(5));
    EXPECT_FALSE(s.hasWheelSummary());
    EXPECT_TRUE(s.isRecentCommentsTimerActive());
    EXPECT_TRUE(s.isWheelSummaryTimerActive());

    // A session change during the first wait: the signed-in user sees no sheet.
    signOut();
    LegacyRootScreenState& fresh = make(RootLayout::Wide);
    fresh.start();
    fresh.onFirstFrame();
    clock.advance(100ms);
    signIn(9);
    events.clear();
    clock.advance(200ms);
    EXPECT_EQ(count("sheet"), 0);
}

TEST_F(LegacyRootTabsTest, TheContinueWatchingListsFollowTheViewer) {
    // Rows: the viewers one after another (0 signs out), and how often the
    // wide column reads its lists again.
    struct Row {
        const char* name;
        RootLayout layout;
        QList<qint64> viewers;
        int loads;
    };
    const Row rows[] = {
        {"a sign-in", RootLayout::Wide, {7}, 1},
        {"another user", RootLayout::Wide, {7, 8}, 2},
        {"the same user saved again", RootLayout::Wide, {7, 7}, 1},
        {"a sign-out", RootLayout::Wide, {7, 0}, 2},
        {"no wide column", RootLayout::Phone, {7}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        signOut();
        LegacyRootScreenState& s = make(row.layout);
        s.start();
        events.clear();
        for (const qint64 viewer : row.viewers) {
            if (viewer) signIn(viewer);
            else signOut();
        }
        EXPECT_EQ(count("continue"), row.loads);
        state.reset();
    }
}

// The window and the reachability reach the root from its start on; the
// window's state at the start counts, not the one at construction.
TEST_F(LegacyRootTabsTest, TheWindowAndTheReachabilityAreFollowedFromTheStart) {
    signIn(7);
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    LegacyRootScreenState& s = make(RootLayout::Wide);
    int offlineChanges = 0;
    QObject::connect(&s, &LegacyRootScreenState::offlineChanged, [&] { ++offlineChanges; });
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_FALSE(s.isResumeRefreshPending()) << "not started: the resume is not its";
    EXPECT_EQ(offlineChanges, 0);
    EXPECT_FALSE(s.offline()) << "read afresh all the same";

    s.start();
    s.onFirstFrame();
    clock.advance(3s);
    EXPECT_TRUE(s.isRecentCommentsTimerActive()) << "the window showed before the start";
    EXPECT_TRUE(s.isWheelSummaryTimerActive());
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(s.isRecentCommentsTimerActive());
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(s.isResumeRefreshPending());
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(offlineChanges, 1);
    EXPECT_TRUE(s.offline());

    s.dispose();
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_EQ(offlineChanges, 1) << "disposed: no longer followed";
}

TEST_F(LegacyRootTabsTest, DisposalLeavesNoTimerAndNoStep) {
    signIn(7);
    LegacyRootScreenState& s = startedWide(2s);
    // Mine: the two polls, the two dashboard timers and the sequence's wait.
    const int mine = 5;
    const int beforeResume = clock.pendingTimers();
    s.onAppLifecycleChanged(AppLifecycleState::Resumed);
    ASSERT_TRUE(s.isResumeRefreshPending());
    // The profile refresh of the resume waits on timers of its own.
    const int others = clock.pendingTimers() - (beforeResume + 1) + (beforeResume - mine);
    int done = 0;
    launch([&]() -> Task<void> {
        co_await s.openDailyWheel();
        ++done;
    });
    ASSERT_GT(clock.pendingTimers(), 0);
    events.clear();
    s.dispose();
    EXPECT_EQ(done, 1) << "the inline wheel's waiter is released";
    EXPECT_EQ(clock.pendingTimers(), others);
    EXPECT_FALSE(s.isResumeRefreshPending());
    EXPECT_FALSE(s.isUnreadPolling() || s.isNoticePolling() || s.isRecentCommentsTimerActive() ||
                 s.isWheelSummaryTimerActive());
    EXPECT_EQ(count("nav-clear"), 1);
    clock.advance(10min);
    EXPECT_EQ(events, QStringList{"nav-clear"});
    signOut();
    EXPECT_EQ(events, QStringList{"nav-clear"}) << "no listener left";
}

TEST_F(LegacyRootTabsTest, TheDecorationCatalogueRefreshesAtStartAndTheTitlesAreTranslated) {
    LegacyRootScreenState& s = make(RootLayout::Phone);
    const int before = rebuilds;
    s.start();
    s.start();
    EXPECT_EQ(count("decor"), 1);
    EXPECT_GT(rebuilds, before);
    const QStringList titles = LegacyRootScreenState::tabTitles();
    ASSERT_EQ(titles.size(), LegacyRootScreenState::kTabCount);
    EXPECT_EQ(titles[0], QStringLiteral("Аниме"));
    EXPECT_EQ(titles[4], QStringLiteral("Сообщения"));
    EXPECT_EQ(titles[5], QStringLiteral("Турниры"));
    EXPECT_EQ(s.myListKey(), QStringLiteral("my_list_0"));
    EXPECT_EQ(s.profileKey(), QStringLiteral("profile_guest"));
    EXPECT_TRUE(s.messagesKey().isEmpty());
}

// A navigator of `depth` pages: the root's own page and those above it.
struct FakeNavigator {
    int depth = 1;
    int pops = 0;
    LegacyRootScreenState::NavigatorOps ops() {
        return {[this] { return depth > 1; },
                [this] {
                    ++pops;
                    --depth;
                },
                [this] {
                    ++pops;
                    depth = 1;
                }};
    }
};

TEST_F(LegacyRootTabsTest, EightyFiveTabChangesThenBackAndForwardWalkTheKeptHistory) {
    signIn(7);
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.start();
    QList<int> visited{0};
    for (int i = 0; i < 85; ++i) {
        // Never the tab shown: 1..5 tabs further on.
        visited.append((visited.last() + 1 + i % 5) % LegacyRootScreenState::kTabCount);
        s.selectTab(visited.last());
    }
    ASSERT_EQ(s.selectedTab(), visited.last());
    // The tab before each of the last 80 changes.
    EXPECT_EQ(s.backHistory(), visited.mid(5, 80));
    EXPECT_TRUE(s.canGoBack());
    EXPECT_FALSE(s.canGoForward());

    for (int k = 0; k < 80; ++k) {
        SCOPED_TRACE(k);
        events.clear();
        runTask(s.navigateBack());
        ASSERT_EQ(s.selectedTab(), visited[84 - k]);
        EXPECT_EQ(s.backHistory().size(), 79 - k) << "back takes the index it steps to";
        EXPECT_EQ(s.forwardHistory().size(), k + 1);
        EXPECT_EQ(s.forwardHistory().last(), visited[85 - k]);
        EXPECT_FALSE(s.historyStepInProgress());
        EXPECT_EQ(events.last(), "publish");
    }
    EXPECT_FALSE(s.canGoBack());
    EXPECT_TRUE(s.canGoForward());
    runTask(s.navigateBack());
    EXPECT_EQ(s.selectedTab(), visited[5]) << "an empty history does nothing";

    for (int k = 0; k < 80; ++k) {
        SCOPED_TRACE(k);
        runTask(s.navigateForward());
        ASSERT_EQ(s.selectedTab(), visited[6 + k]);
        EXPECT_EQ(s.forwardHistory().size(), 79 - k) << "forward takes the index it steps to";
        EXPECT_EQ(s.backHistory().size(), k + 1);
    }
    EXPECT_EQ(s.selectedTab(), visited.last());
    EXPECT_EQ(s.backHistory(), visited.mid(5, 80)) << "the walk there and back restores the history";
    EXPECT_FALSE(s.canGoForward());
    runTask(s.navigateForward());
    EXPECT_EQ(s.selectedTab(), visited.last());

    // A new tab after going back empties the forward history.
    runTask(s.navigateBack());
    ASSERT_TRUE(s.canGoForward());
    const int other = (s.selectedTab() + 1) % LegacyRootScreenState::kTabCount;
    s.selectTab(other);
    EXPECT_FALSE(s.canGoForward());
    EXPECT_TRUE(s.forwardHistory().isEmpty());
}

TEST_F(LegacyRootTabsTest, BackPopsAPushedPageFirstAndHomeEmptiesTheNavigatorAndClosesTheWheel) {
    signIn(7);
    FakeNavigator nav;
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.setNavigatorForTesting(nav.ops());
    s.start();
    s.selectTab(2);
    EXPECT_TRUE(s.canGoBack());
    nav.depth = 3;
    runTask(s.navigateBack());
    EXPECT_EQ(nav.depth, 2);
    EXPECT_EQ(s.selectedTab(), 2) << "a pushed page goes before a tab step";
    EXPECT_EQ(s.backHistory(), QList<int>{0});

    runTask(s.navigateHome());
    EXPECT_EQ(nav.depth, 1);
    EXPECT_EQ(s.selectedTab(), 0);
    EXPECT_EQ(s.backHistory(), (QList<int>{0, 2})) << "home is a tab change like any other";

    // Back with no page and a history: the previous tab, and forward opens up.
    runTask(s.navigateBack());
    EXPECT_EQ(s.selectedTab(), 2);
    EXPECT_TRUE(s.canGoForward());

    runTask(s.navigateHome());
    s.requestDailyWheel();
    ASSERT_TRUE(s.wheelInline());
    const int pops = nav.pops;
    runTask(s.navigateHome());
    EXPECT_FALSE(s.wheelInline()) << "home on the home tab closes the inline wheel";
    EXPECT_EQ(s.selectedTab(), 0);
    EXPECT_EQ(nav.pops, pops) << "nothing to pop";

    // Not shown: every action does nothing and both tests are false.
    nav.depth = 2;
    s.selectTab(3);
    s.dispose();
    EXPECT_FALSE(s.canGoBack());
    EXPECT_FALSE(s.canGoForward());
    runTask(s.navigateBack());
    runTask(s.navigateHome());
    runTask(s.navigateForward());
    EXPECT_EQ(nav.depth, 2);
    EXPECT_EQ(s.selectedTab(), 3);
}

// The top bar's back on the app's real navigator: a page with its own back
// handling decides itself (a watch room leaves first), any other is popped.
TEST_F(LegacyRootTabsTest, BackAsksAPageWithItsOwnBackHandlingInsteadOfPoppingIt) {
    signIn(7);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import QtQuick.Controls
StackView {
    initialItem: Item {}
    Component { id: plain; Item {} }
    Component { id: own; Item { property int backs: 0; function systemBack() { backs++; } } }
    function pushPlain() { return push(plain); }
    function pushOwn() { return push(own); }
})", QUrl(QStringLiteral("qrc:/test/Navigator.qml")));
    std::unique_ptr<QObject> navigator(component.create());
    ASSERT_TRUE(navigator) << component.errorString().toStdString();
    const auto depth = [&] { return navigator->property("depth").toInt(); };
    LegacyRootScreenState& s = make(RootLayout::Wide);
    s.setNavigator(qobject_cast<QQuickItem*>(navigator.get()));
    s.start();

    QVariant own;
    QMetaObject::invokeMethod(navigator.get(), "pushOwn", Q_RETURN_ARG(QVariant, own));
    ASSERT_EQ(depth(), 2);
    runTask(s.navigateBack());
    EXPECT_EQ(depth(), 2) << "the page decides";
    EXPECT_EQ(own.value<QObject*>()->property("backs").toInt(), 1);

    QVariant plain;
    QMetaObject::invokeMethod(navigator.get(), "pushPlain", Q_RETURN_ARG(QVariant, plain));
    ASSERT_EQ(depth(), 3);
    runTask(s.navigateBack());
    EXPECT_EQ(depth(), 2) << "a plain page is popped";
    runTask(s.navigateHome());
    EXPECT_EQ(depth(), 1) << "home empties the navigator all the same";
    s.dispose();
}

TEST_F(LegacyRootTabsTest, DesktopRefreshLogsAndReloadsWhatTheTabAndLayoutShow) {
    struct Row {
        const char* name;
        RootLayout layout;
        bool signedIn;
        int tab;
        int unread;      // unread refreshes
        int continues;   // continue-watching loads
        int profileStep; // profileGeneration change
        bool rebuilt;    // the tab dropped and built again
    };
    const Row rows[] = {
        {"home on a phone", RootLayout::Phone, true, 0, 0, 0, 0, true},
        {"home on the side menu", RootLayout::SideMenu, true, 0, 0, 1, 0, true},
        {"schedule wide", RootLayout::Wide, false, 1, 0, 1, 0, true},
        {"profile", RootLayout::Phone, true, 3, 0, 0, 1, false},
        {"messages", RootLayout::Wide, true, 4, 1, 1, 0, true},
        {"messages of a guest", RootLayout::Phone, false, 4, 0, 0, 0, true},
        {"tournaments", RootLayout::Phone, true, 5, 0, 0, 0, true},
    };
    runTask(AppLogService::instance().init());
    QFile log(AppLogService::instance().filePath());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.signedIn) {
            signIn(7);
        } else {
            signOut();
        }
        LegacyRootScreenState& s = make(row.layout);
        s.start();
        if (row.signedIn || row.tab != 4) {
            s.selectTab(row.tab);
        } else {
            s.setSelectedTabForTesting(row.tab);
            s.markTabBuilt(row.tab);
        }
        const int generation = s.profileGeneration();
        const qint64 offset = log.exists() ? log.size() : 0;
        events.clear();
        bool done = false;
        launch([&]() -> Task<void> {
            co_await s.onDesktopRefresh();
            done = true;
        });
        EXPECT_EQ(count("unread"), row.unread);
        EXPECT_EQ(count("continue"), row.continues);
        EXPECT_EQ(s.profileGeneration() - generation, row.profileStep);
        if (row.rebuilt) {
            EXPECT_FALSE(s.isTabBuilt(row.tab)) << "the page is dropped first";
            clock.advance(23ms);
            EXPECT_FALSE(s.isTabBuilt(row.tab));
            EXPECT_FALSE(done);
            clock.advance(1ms);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(s.isTabBuilt(row.tab));
        EXPECT_EQ(events.last(), "publish");

        ASSERT_TRUE(spinUntil([&] {
            if (!log.open(QIODevice::ReadOnly)) return false;
            log.seek(offset);
            const QString text = QString::fromUtf8(log.readAll());
            log.close();
            return text.contains(QStringLiteral("Desktop refresh requested. index=") + QString::number(row.tab)) &&
                   text.contains(QStringLiteral("NAV"));
        }));
    }
}

TEST_F(LegacyRootTabsTest, ARefreshOfATabThatGoesMeanwhileBuildsNothing) {
    LegacyRootScreenState& s = make(RootLayout::Phone);
    s.start();
    s.selectTab(1);
    launch([&]() -> Task<void> { co_await s.onDesktopRefresh(); });
    ASSERT_FALSE(s.isTabBuilt(1));
    s.dispose();
    events.clear();
    clock.advance(24ms);
    EXPECT_FALSE(s.isTabBuilt(1));
    EXPECT_TRUE(events.isEmpty()) << "no publish from a root that left";
}

TEST_F(LegacyRootTabsTest, HeaderActionSetsFollowTheAccountAndTheTab) {
    const auto kinds = [](const QVariantList& actions) {
        QStringList out;
        for (const QVariant& action : actions) {
            const QVariantMap map = action.toMap();
            const QString kind = map.value(QStringLiteral("kind")).toString();
            if (kind == QStringLiteral("gap")) {
                out << QStringLiteral("gap ") + map.value(QStringLiteral("width")).toString();
            } else if (map.contains(QStringLiteral("leftGap"))) {
                out << kind + QStringLiteral(" after ") + map.value(QStringLiteral("leftGap")).toString();
            } else if (map.value(QStringLiteral("profile")).toBool()) {
                out << QStringLiteral("profile settings");
            } else {
                out << kind;
            }
        }
        return out;
    };
    LegacyRootScreenState& s = make(RootLayout::SideMenu);
    EXPECT_EQ(kinds(s.myListHeaderActions()),
              (QStringList{"theme", "gap 8", "signIn", "gap 8", "settings", "downloads after 8", "gap 12"}));
    struct Case {
        const char* set;
        bool signedIn;
        int tab;
        QStringList kinds;
    };
    const Case cases[] = {
        {"default", false, 5, {"theme", "signIn", "downloads after 4", "settingsIcon"}},
        {"default", true, 5, {"theme", "settings", "downloads after 4"}},
        {"myList", false, 2, {"theme", "gap 8", "signIn", "gap 8", "settings", "downloads after 8", "gap 12"}},
        {"myList", true, 2, {"theme", "gap 8", "settings", "downloads after 8", "gap 12"}},
        {"profile", false, 3, {"theme", "gap 8", "signIn", "gap 8", "settings", "downloads after 8", "gap 12"}},
        {"profile", true, 3,
         {"visibility", "gap 8", "theme", "gap 8", "profile settings", "downloads after 8", "gap 12"}},
        {"tournamentDetail", false, 5, {"theme", "gap 8", "signIn", "gap 8", "refresh", "gap 10"}},
        {"tournamentDetail", true, 5, {"theme", "gap 8", "settings", "gap 8", "refresh", "gap 10"}},
        {"tournamentsFull", false, 5, {"theme", "gap 8", "signIn"}},
        {"tournamentsFull", true, 5, {"theme", "gap 8", "settings"}},
        {"tournamentsShort", true, 5, {"theme"}},
        {"compact", true, 2, {"theme", "gap 8", "settings"}},
        // The settings button opens the profile settings on the profile tab.
        {"compact", true, 3, {"theme", "gap 8", "profile settings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + (c.signedIn ? " signed in" : " guest"));
        EXPECT_EQ(kinds(s.actionSet(QString::fromLatin1(c.set), c.signedIn, c.tab)), c.kinds);
    }
    signIn(7);
    EXPECT_EQ(kinds(s.myListHeaderActions()),
              (QStringList{"theme", "gap 8", "settings", "downloads after 8", "gap 12"}));
}

}  // namespace
}  // namespace quorvinel
