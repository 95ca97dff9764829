// The wide dashboard's loads: the continue-watching lists and the wheel
// summary, with their busy and queued flags, on fake stores.

#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "shell/legacy_root_screen_state.h"
#include "core/service_reset.h"
#include "shell/root/root_dashboard_loads.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

RecentlyViewedEntry recent(qint64 id) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QStringLiteral("Тайтл %1").arg(id);
    return entry;
}

KodikWatchProgress voice(qint64 id) {
    KodikWatchProgress progress;
    progress.animeId = id;
    progress.title = QStringLiteral("Озвучка %1").arg(id);
    return progress;
}

class RootLifecycleLoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        RootDashboardServices s;
        s.isShown = [this] { return shown; };
        s.signedIn = [this] { return signedIn; };
        s.currentUserId = [this] { return signedIn ? userId : qint64(0); };
        s.isOffline = [this] { return offline; };
        s.showRecentlyViewed = [this] { return showRecent; };
        s.loadRecentEntries = [this](int limit) -> Task<std::vector<RecentlyViewedEntry>> {
            ++recentReads;
            limits.append(limit);
            if (gate) co_await gate->task();
            if (failStores) throw StateException(QStringLiteral("store unreadable"));
            co_return recentList;
        };
        s.loadVoiceOverEntries = [this](int limit) -> Task<std::vector<KodikWatchProgress>> {
            limits.append(limit);
            co_return voiceList;
        };
        s.getDailyWheel = [this]() -> Task<QVariant> {
            ++wheelReads;
            if (wheelGate) co_await wheelGate->task();
            if (failWheel) throw MessageException(QStringLiteral("Не удалось открыть барабан"));
            co_return QVariant(wheelReads);
        };
        s.storeWheelSummary = [this](QVariant summary) { stored = summary; };
        s.reportError = [this](std::exception_ptr, QString context) { errors.append(context); };
        loads = std::make_unique<RootDashboardLoads>(std::move(s));
        QObject::connect(loads.get(), &RootDashboardLoads::changed, [this] { ++repaints; });
    }
    void TearDown() override { resetServicesForTesting(); }

    std::unique_ptr<RootDashboardLoads> loads;
    std::optional<Completer<void>> gate;
    std::optional<Completer<void>> wheelGate;
    std::vector<RecentlyViewedEntry> recentList;
    std::vector<KodikWatchProgress> voiceList;
    QList<int> limits;
    QStringList errors;
    QVariant stored;
    int recentReads = 0;
    int wheelReads = 0;
    int repaints = 0;
    bool shown = true;
    bool signedIn = true;
    qint64 userId = 1;
    bool offline = false;
    bool showRecent = true;
    bool failStores = false;
    bool failWheel = false;
};

TEST_F(RootLifecycleLoadsTest, QueuedRequestsGiveExactlyOneSilentReload) {
    recentList = {recent(1)};
    gate.emplace();
    Task<void> first = loads->loadContinueWatching();
    EXPECT_TRUE(loads->continueWatchingLoading());
    runTask(loads->loadContinueWatching(true, true));
    runTask(loads->loadContinueWatching(true, true));
    runTask(loads->loadContinueWatching(false, false));
    EXPECT_TRUE(loads->continueWatchingReloadQueued());
    EXPECT_EQ(recentReads, 1);
    const Completer<void> opened = *gate;
    gate.reset();
    opened.complete();
    runTask(first);
    EXPECT_EQ(recentReads, 2) << "two queued requests, one extra run";
    EXPECT_FALSE(loads->continueWatchingLoading());
    EXPECT_FALSE(loads->continueWatchingReloadQueued());
    EXPECT_EQ(limits, (QList<int>{10, 10, 10, 10}));
}

TEST_F(RootLifecycleLoadsTest, TheSettingOffEmptiesWithoutReadingAStore) {
    recentList = {recent(1)};
    voiceList = {voice(2)};
    runTask(loads->loadContinueWatching());
    ASSERT_EQ(loads->recentCount(), 1);
    loads->setPageIndices(0, 0);
    showRecent = false;
    const int before = repaints;
    runTask(loads->loadContinueWatching());
    EXPECT_EQ(recentReads, 1);
    EXPECT_EQ(loads->recentCount(), 0);
    EXPECT_EQ(loads->voiceOverCount(), 0);
    EXPECT_GT(repaints, before);
    const int emptied = repaints;
    runTask(loads->loadContinueWatching());
    EXPECT_EQ(repaints, emptied) << "nothing left to empty: no repaint";
}

TEST_F(RootLifecycleLoadsTest, TheSelectedListFollowsTheEntriesAndPagesResetBeyondTheEnd) {
    const struct {
        const char* name;
        int tab;
        int recent;
        int voice;
        int tabAfter;
    } rows[] = {
        {"only voice-over entries", 0, 0, 2, 1},
        {"voice-over selected, only main entries", 1, 3, 0, 0},
        {"both lists keep the choice", 1, 1, 1, 1},
        {"both empty keep the choice", 1, 0, 0, 1},
    };
    for (const auto& row : rows) {
        recentList.clear();
        voiceList.clear();
        for (int i = 0; i < row.recent; ++i) recentList.push_back(recent(100 + i));
        for (int i = 0; i < row.voice; ++i) voiceList.push_back(voice(200 + i));
        loads->setContinueWatchingTab(row.tab);
        loads->setPageIndices(5, 1);
        runTask(loads->loadContinueWatching());
        EXPECT_EQ(loads->continueWatchingTab(), row.tabAfter) << row.name;
        EXPECT_EQ(loads->recentPageIndex(), 0) << row.name;
        EXPECT_EQ(loads->voiceOverPageIndex(), row.voice > 1 ? 1 : 0) << row.name;
    }
}

TEST_F(RootLifecycleLoadsTest, AFailingStoreClearsTheFlagRunsTheQueueAndReachesTheCaller) {
    failStores = true;
    gate.emplace();
    Task<void> first = loads->loadContinueWatching();
    runTask(loads->loadContinueWatching(true, true));
    const Completer<void> opened = *gate;
    gate.reset();
    opened.complete();
    EXPECT_EQ(test::failureText(first), QStringLiteral("store unreadable"));
    EXPECT_EQ(recentReads, 2) << "the queued reload still ran";
    EXPECT_FALSE(loads->continueWatchingLoading());
}

TEST_F(RootLifecycleLoadsTest, AResultForAGoneRootIsDropped) {
    recentList = {recent(1)};
    gate.emplace();
    Task<void> first = loads->loadContinueWatching();
    shown = false;
    const Completer<void> opened = *gate;
    gate.reset();
    opened.complete();
    runTask(first);
    EXPECT_EQ(loads->recentCount(), 0);
    EXPECT_FALSE(loads->continueWatchingLoading());
}

TEST_F(RootLifecycleLoadsTest, TheWheelSummaryOnlySignedInAndOnline) {
    signedIn = false;
    runTask(loads->loadWideDailyWheelSummary());
    signedIn = true;
    offline = true;
    runTask(loads->loadWideDailyWheelSummary());
    EXPECT_EQ(wheelReads, 0);
    offline = false;
    runTask(loads->loadWideDailyWheelSummary());
    EXPECT_EQ(wheelReads, 1);
    EXPECT_EQ(stored, QVariant(1));
}

TEST_F(RootLifecycleLoadsTest, TheRootsWheelSummaryCountsAnUnreachableLastProbeAsOffline) {
    struct Case {
        AppReachabilityStatus status;
        std::optional<bool> lastProbe;
        bool offline;
    };
    const Case cases[] = {
        {AppReachabilityStatus::Unknown, std::nullopt, false},
        {AppReachabilityStatus::Online, true, false},
        {AppReachabilityStatus::Offline, std::nullopt, true},
        {AppReachabilityStatus::Online, false, true},
        {AppReachabilityStatus::Unknown, false, true},
    };
    LegacyRootScreenState root;
    const RootDashboardServices services = RootDashboardServices::defaults(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << " probe " << (c.lastProbe ? int(*c.lastProbe) : -1));
        AppReachability::instance().resetForTesting();
        AppReachability::instance().publish(c.status);
        ConnectivityProbe::instance().setLastResultForTesting(c.lastProbe);
        EXPECT_EQ(services.isOffline(), c.offline);
    }
    AppReachability::instance().resetForTesting();
    ConnectivityProbe::instance().resetForTesting();
}

TEST_F(RootLifecycleLoadsTest, AWheelFailureIsLoggedAndKeepsTheSummary) {
    runTask(loads->loadWideDailyWheelSummary());
    failWheel = true;
    runTask(loads->loadWideDailyWheelSummary());
    EXPECT_EQ(stored, QVariant(1));
    EXPECT_EQ(errors, QStringList{"LegacyRootScreen._loadWideDailyWheelSummary"});
    EXPECT_FALSE(loads->wheelSummaryLoading());

    failWheel = false;
    wheelGate.emplace();
    Task<void> running = loads->loadWideDailyWheelSummary();
    runTask(loads->loadWideDailyWheelSummary(true, true));
    runTask(loads->loadWideDailyWheelSummary(true, true));
    const Completer<void> opened = *wheelGate;
    wheelGate.reset();
    opened.complete();
    runTask(running);
    EXPECT_EQ(wheelReads, 4) << "one queued reload";
}

TEST_F(RootLifecycleLoadsTest, AWheelSummaryAskedForAnotherAccountIsDropped) {
    struct Case {
        const char* name;
        bool signedInAfter;
        qint64 userAfter;
        int reads;     // the running load and, for a new account, its own
        QVariant kept; // what the root holds at the end
    };
    const Case cases[] = {
        {"same account", true, 1, 1, QVariant(1)},
        {"another account signed in meanwhile", true, 2, 2, QVariant(2)},
        {"signed out meanwhile", false, 1, 1, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        wheelGate.emplace();
        Task<void> running = loads->loadWideDailyWheelSummary();
        signedIn = c.signedInAfter;
        userId = c.userAfter;
        // The new account's own load is turned away while this one runs.
        runTask(loads->loadWideDailyWheelSummary());
        const Completer<void> opened = *wheelGate;
        wheelGate.reset();
        opened.complete();
        runTask(running);
        EXPECT_EQ(wheelReads, c.reads);
        EXPECT_EQ(stored, c.kept);
        EXPECT_FALSE(loads->wheelSummaryLoading());
        signedIn = true;
        userId = 1;
        wheelReads = 0;
        stored = QVariant();
    }
}

TEST_F(RootLifecycleLoadsTest, AStreamedSummaryEndsTheWaitAndOutranksTheRunningLoad) {
    wheelGate.emplace();
    Task<void> running = loads->loadWideDailyWheelSummary(false, true);
    runTask(loads->loadWideDailyWheelSummary(true, true));  // queued behind it
    ASSERT_TRUE(loads->wheelSummaryLoading());
    const int before = repaints;

    // The wheel's own stream brings the summary the root keeps.
    stored = QVariant(QStringLiteral("streamed"));
    loads->takeStreamedSummary();
    EXPECT_FALSE(loads->wheelSummaryLoading());
    EXPECT_GT(repaints, before);

    // A load asked for now starts at once and holds the flag until it ends.
    std::optional<Completer<void>> olderGate = std::move(wheelGate);
    wheelGate.emplace();
    Task<void> next = loads->loadWideDailyWheelSummary();
    EXPECT_EQ(wheelReads, 2);
    EXPECT_TRUE(loads->wheelSummaryLoading());

    // The older reply stores nothing and leaves the newer load its flag.
    olderGate->complete();
    runTask(running);
    EXPECT_EQ(stored, QVariant(QStringLiteral("streamed")));
    EXPECT_TRUE(loads->wheelSummaryLoading());

    const Completer<void> opened = *wheelGate;
    wheelGate.reset();
    opened.complete();
    runTask(next);
    EXPECT_EQ(stored, QVariant(2));
    EXPECT_FALSE(loads->wheelSummaryLoading());
    EXPECT_EQ(wheelReads, 2) << "the streamed summary served the queued reload";
}

}  // namespace
}  // namespace quorvinel
