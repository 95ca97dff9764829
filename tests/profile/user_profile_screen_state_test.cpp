#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "core/ui/desktop_navigation_controller.h"
#include "profile/own/profile_screen_presence.h"
#include "profile/own/user_profile_screen_state.h"
#include "support/fake_clock.h"

#include <QCoreApplication>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

// Hooks that record what the screen asks for; account reloads and section
// loads wait on gates the test opens.
struct Recorder {
    QStringList steps;
    std::optional<Completer<bool>> reloadGate;
    std::optional<Completer<void>> sectionGate;
    int staleApplied = 0;

    UserProfileScreenHooks hooks() {
        UserProfileScreenHooks h;
        h.refreshDecorCatalog = [this] {
            steps << "catalog";
            return Task<void>::ready();
        };
        h.reloadAccount = [this](std::chrono::milliseconds interval, bool force) -> Task<bool> {
            steps << QString("reload %1 %2").arg(interval.count()).arg(force ? "forced" : "plain");
            if (!reloadGate) co_return false;
            co_return co_await reloadGate->task();
        };
        h.invalidateGameSummary = [this](qint64 user) { steps << QString("game summary %1").arg(user); };
        h.fillSectionsFromCache = [this](qint64 user) { steps << QString("fill %1").arg(user); };
        h.loadStats = [this](qint64 user, bool silent, std::function<bool()> current) -> Task<void> {
            steps << QString("stats %1 %2").arg(user).arg(silent ? "silent" : "loud");
            if (sectionGate) co_await sectionGate->task();
            if (!current()) ++staleApplied;
        };
        return h;
    }
};

class UserProfileScreenStateTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        ProfileScreenPresence::resetForTesting();
        KeyedRequestCache::resetForTesting();
        AppReachability::instance().resetForTesting();
        // No probe of the mirrors when the screen retains the monitor.
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
    }
    void TearDown() override {
        ConnectivityMonitor::instance().resetForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QString("user%1").arg(id);
        account.userHash = "h";
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::unique_ptr<UserProfileScreenState> makeScreen() {
        auto screen = std::make_unique<UserProfileScreenState>();
        screen->setHooks(recorder.hooks());
        return screen;
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) runTask(async::yieldToLoop());
    }

    test::FakeClock clock;
    Recorder recorder;
};

TEST_F(UserProfileScreenStateTest, StartsInOrderRefreshesAfterTheFrameAndTearsDownSymmetrically) {
    signIn(1);
    const int retainsBefore = ConnectivityMonitor::instance().watchers();
    auto screen = makeScreen();
    screen->start();
    EXPECT_EQ(recorder.steps, QStringList{"fill 1"}) << "nothing waits before the frame";
    EXPECT_EQ(screen->shownUserId(), 1);
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), retainsBefore + 1);
    settle();
    EXPECT_EQ(recorder.steps, (QStringList{"fill 1", "catalog", "reload 120000 plain", "stats 1 silent"}));
    EXPECT_TRUE(screen->lastRefreshAt().has_value());
    EXPECT_EQ(screen->gamePanelGeneration(), 0) << "a silent refresh keeps the game panel";

    screen->setShown(true);
    EXPECT_TRUE(ProfileScreenPresence::isShown(screen.get()));
    UserProfileScreenState* raw = screen.get();
    screen.reset();
    EXPECT_FALSE(ProfileScreenPresence::isShown(raw));
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), retainsBefore);
    // The notifier no longer reaches the screen.
    publishReachability(AppReachabilityStatus::Offline);
    publishReachability(AppReachabilityStatus::Online);
    settle();
}

// The step after the first frame waits for the frame itself, not only for
// the event loop's next turn.
TEST_F(UserProfileScreenStateTest, TheStepAfterTheFirstFrameWaitsForTheFrame) {
    signIn(1);
    auto screen = std::make_unique<UserProfileScreenState>();
    UserProfileScreenHooks hooks = recorder.hooks();
    std::vector<std::function<void()>> frame;
    hooks.afterNextFrame = [&](QObject*, std::function<void()> work) { frame.push_back(std::move(work)); };
    screen->setHooks(hooks);
    screen->start();
    settle();
    EXPECT_EQ(recorder.steps, QStringList{"fill 1"}) << "no frame drawn yet";
    ASSERT_EQ(frame.size(), 1u);
    frame.front()();
    settle();
    EXPECT_EQ(recorder.steps, (QStringList{"fill 1", "catalog", "reload 120000 plain", "stats 1 silent"}));
}

TEST_F(UserProfileScreenStateTest, GuestStartSkipsTheFillAndStillReadsTheRail) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setBool(UserProfileScreenState::kRailKey, false));
    auto screen = makeScreen();
    screen->start();
    settle();
    EXPECT_EQ(recorder.steps, QStringList{"catalog"});
    EXPECT_FALSE(screen->railExpanded()) << "the stored choice";
    EXPECT_FALSE(screen->shownUserId().has_value());
    EXPECT_EQ(screen->buildGeneration(), 0) << "no rebuild after the catalogue for a guest";
}

TEST_F(UserProfileScreenStateTest, RailChoiceIsStoredAndRestored) {
    signIn(1);
    {
        auto screen = makeScreen();
        screen->start();
        settle();
        EXPECT_TRUE(screen->railExpanded()) << "nothing stored: expanded";
        screen->setRailExpanded(false);
        settle();
    }
    auto again = makeScreen();
    again->start();
    settle();
    EXPECT_FALSE(again->railExpanded());
}

TEST_F(UserProfileScreenStateTest, RefreshTable) {
    signIn(1);
    auto screen = makeScreen();
    screen->start();
    settle();
    recorder.steps.clear();

    // A silent refresh 200 s after a complete one does nothing; 301 s after, it runs.
    clock.advance(200s);
    runTask(screen->refresh(true));
    EXPECT_TRUE(recorder.steps.isEmpty());
    clock.advance(101s);
    runTask(screen->refresh(true));
    EXPECT_EQ(recorder.steps, (QStringList{"reload 120000 plain", "stats 1 silent"}));

    // A double pull: the second returns at once while the first runs.
    recorder.steps.clear();
    recorder.reloadGate.emplace();
    Task<void> first = screen->refresh(false);
    Task<void> second = screen->refresh(false);
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(screen->refreshing());
    recorder.reloadGate->complete(true);
    runTask(first);
    EXPECT_EQ(recorder.steps, (QStringList{"game summary 1", "reload 120000 forced", "stats 1 loud"}));
    EXPECT_FALSE(screen->refreshing());
    EXPECT_EQ(screen->gamePanelGeneration(), 1);
}

TEST_F(UserProfileScreenStateTest, AnAccountSwitchDropsTheOldResultsAndRefreshesTheNewUser) {
    signIn(1);
    auto screen = makeScreen();
    screen->start();
    settle();
    recorder.steps.clear();
    recorder.sectionGate.emplace();
    Task<void> running = screen->refresh(false);
    EXPECT_TRUE(screen->refreshing());
    signIn(3);
    EXPECT_EQ(screen->shownUserId(), 3) << "the new user's cached values at once";
    recorder.sectionGate->complete();
    runTask(running);
    EXPECT_EQ(recorder.staleApplied, 1) << "the old user's load saw it was no longer current";
    EXPECT_EQ(screen->gamePanelGeneration(), 0) << "the old refresh counts for nothing";
    recorder.sectionGate.reset();
    settle();
    EXPECT_TRUE(recorder.steps.contains("fill 3"));
    EXPECT_TRUE(recorder.steps.contains("stats 3 silent")) << "a silent refresh after the frame";
    EXPECT_TRUE(screen->lastRefreshAt().has_value());
    EXPECT_FALSE(screen->refreshing());
}

TEST_F(UserProfileScreenStateTest, OnlyAReturnFromOfflineRefreshes) {
    signIn(1);
    auto screen = makeScreen();
    screen->start();
    settle();
    clock.advance(400s);  // past the silent skip
    recorder.steps.clear();
    publishReachability(AppReachabilityStatus::Online);
    settle();
    EXPECT_TRUE(recorder.steps.isEmpty()) << "unknown to online";
    EXPECT_EQ(screen->reachable(), true);
    publishReachability(AppReachabilityStatus::Offline);
    publishReachability(AppReachabilityStatus::Online);
    settle();
    EXPECT_EQ(recorder.steps, (QStringList{"reload 120000 plain", "stats 1 silent"}));
}

TEST_F(UserProfileScreenStateTest, ANewRootCounterRefreshesAndTheDesktopRefreshRunsIt) {
    signIn(1);
    auto screen = makeScreen();
    screen->setRootRefreshCounter(4);
    screen->start();
    settle();
    recorder.steps.clear();
    screen->setRootRefreshCounter(5);
    settle();
    EXPECT_EQ(recorder.steps.count("reload 120000 forced"), 1);
    recorder.steps.clear();
    runTask(DesktopNavigationController::instance().refresh());
    EXPECT_TRUE(recorder.steps.contains("reload 120000 forced")) << "the top bar's refresh, not a pull";
}

TEST_F(UserProfileScreenStateTest, AFailedUserRefreshEndsAndKeepsTheOldCompletion) {
    signIn(1);
    auto screen = makeScreen();
    UserProfileScreenHooks hooks = recorder.hooks();
    hooks.loadStats = [](qint64, bool, std::function<bool()>) {
        return Task<void>::fromError(std::make_exception_ptr(MessageException("Нет связи")));
    };
    screen->setHooks(hooks);
    screen->start();
    settle();
    EXPECT_FALSE(screen->lastRefreshAt().has_value());
    runTask(screen->refresh(false));
    EXPECT_FALSE(screen->refreshing());
    EXPECT_EQ(screen->gamePanelGeneration(), 0);
}

TEST_F(UserProfileScreenStateTest, TheBackgroundPausesWhileTheWindowIsHidden) {
    signIn(1);
    AppLifecycle::instance().resetForTesting();
    auto screen = makeScreen();
    screen->start();
    EXPECT_FALSE(screen->backgroundPlaying()) << "not shown yet";
    screen->setShown(true);
    EXPECT_TRUE(screen->backgroundPlaying());
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(screen->backgroundPlaying()) << "in the tray";
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(screen->backgroundPlaying());
    screen->setShown(false);
    EXPECT_FALSE(screen->backgroundPlaying());
    AppLifecycle::instance().resetForTesting();
}

TEST_F(UserProfileScreenStateTest, NewPostOpensTheFeedWithThePublishedPostFirst) {
    signIn(1);
    auto screen = makeScreen();
    UserProfileScreenHooks hooks = recorder.hooks();
    std::optional<qint64> published;
    QStringList opened;
    hooks.openPostEditor = [&published](QQuickItem*) { return Task<std::optional<qint64>>::fromValue(published); };
    hooks.openPostsFeed = [&opened](QQuickItem*, qint64 user, QString title, std::optional<qint64> first) {
        opened << QString("%1 %2 %3").arg(user).arg(title).arg(first ? QString::number(*first) : "-");
    };
    hooks.openRanks = [&opened](QQuickItem*, qint64 user) { opened << QString("ranks %1").arg(user); };
    screen->setHooks(hooks);
    screen->start();

    screen->openNewPost();
    settle();
    EXPECT_TRUE(opened.isEmpty()) << "left without publishing";
    published = 77;
    screen->openNewPost();
    settle();
    screen->openOwnPosts();
    screen->openRanks();
    EXPECT_EQ(opened, (QStringList{"1 Мои посты 77", "1 Мои посты -", "ranks 1"}));
}

// The decoration entry waits for the catalogue, shows it (a rebuild) and only
// then opens the picker.
TEST_F(UserProfileScreenStateTest, TheDecorationEntryRebuildsOnTheRefreshedCatalogueBeforeThePickerOpens) {
    signIn(1);
    auto screen = makeScreen();
    screen->start();
    settle();
    std::optional<Completer<void>> catalogue;
    catalogue.emplace();
    UserProfileScreenHooks hooks = recorder.hooks();
    hooks.refreshDecorCatalog = [&] {
        recorder.steps << "catalog";
        return catalogue->task();
    };
    hooks.openDecorPicker = [&](QQuickItem*) {
        recorder.steps << "picker";
        return Task<std::optional<ProfileDecorSelection>>::fromValue(std::nullopt);
    };
    screen->setHooks(hooks);
    QObject::connect(screen.get(), &UserProfileScreenState::changed, screen.get(),
                     [&] { recorder.steps << "rebuild"; });
    recorder.steps.clear();
    screen->openDecorPicker();
    settle();
    EXPECT_EQ(recorder.steps, QStringList{"catalog"}) << "the picker waits for the catalogue";
    catalogue->complete();
    settle();
    EXPECT_EQ(recorder.steps, (QStringList{"catalog", "rebuild", "picker"}));

    // A screen that went while the catalogue loaded opens nothing.
    catalogue.emplace();
    recorder.steps.clear();
    screen->openDecorPicker();
    settle();
    screen->stop();
    catalogue->complete();
    settle();
    EXPECT_FALSE(recorder.steps.contains("picker")) << recorder.steps.join(", ").toStdString();
}

}  // namespace
}  // namespace quorvinel
