// The home screen's state with fake services: the start, the first page's
// requests, the generation guard, tab switches and swipes, the applied
// filter, the connection reading, the search history and the lifecycle.

#include "core/apiclient/api_exception.h"
#include "core/net/connectivity_probe.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "shell/home/catalog_screen_fakes.h"
#include "shell/home/continue_watching_block.h"
#include "core/ui/soft_keyboard.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;

using namespace test_fakes;

class CatalogScreenStateTest : public CatalogScreenTestBase {
protected:
    // A started state whose first page was requested.
    void startState() {
        state = std::make_unique<CatalogScreenState>();
        state->start();
        ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
    }
};

TEST_F(CatalogScreenStateTest, StartRunsItsStepsInOrderAndLoadsTheFirstPageOnce) {
    startState();
    EXPECT_EQ(state->startLog(),
              (QStringList{"lifecycle", "retain", "settings", "connectivity", "recheck", "excludeChinese",
                           "railExpanded", "categoryNames", "searchHistory", "layoutMode", "continueWatching",
                           "subscriptions"}));
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 1);
    EXPECT_EQ(fakes.checks, QList<bool>{false}) << "one unforced re-check";
    EXPECT_TRUE(state->isLoading());
    EXPECT_EQ(state->body(), CatalogScreenState::Body::Progress);
    fakes.answer(titles({1, 2, 2, 3}));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(idsOf(state->shownItems()), (QList<qint64>{1, 2, 3})) << "repeats dropped, first wins";
    EXPECT_FALSE(state->hasMore()) << "fewer than 20 came back";
    EXPECT_EQ(state->body(), CatalogScreenState::Body::Content);
    EXPECT_EQ(fakes.requests.size(), 1);
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(fakes.requests.size(), 1) << "nothing else asked for a page";

    state->dispose();
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 0);
}

TEST_F(CatalogScreenStateTest, FirstRequestMapsForHomeTheMixSwitchAndChina) {
    struct Case {
        const char* name;
        bool mix;
        AnimeHomeSectionKind tab;
        const char* golden;
    };
    const Case cases[] = {
        {"home", false, AnimeHomeSectionKind::Home,
         R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"4","exclude_category_ids":[277]})"},
        {"home mixed with China", true, AnimeHomeSectionKind::Home,
         R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"4","include_china_on_home":1})"},
        {"China", false, AnimeHomeSectionKind::China,
         R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"277"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::instance().setMixChinaWithHome(c.mix);
        fakes.requests.clear();
        fakes.pending.clear();
        startState();
        if (c.tab != AnimeHomeSectionKind::Home) {
            (void)state->selectSectionTab(AnimeHomeSectionTab{c.tab, 0});
        }
        ASSERT_FALSE(fakes.requests.isEmpty());
        EXPECT_EQ(fakes.requests.last().dump(), std::string(c.golden));
        state.reset();
    }
}

TEST_F(CatalogScreenStateTest, AStaleOrDisposedLoadIsDropped) {
    startState();
    // A second load overtakes the first; the first's late answer is dropped.
    (void)state->loadSectionPage();
    ASSERT_EQ(fakes.pending.size(), 2u);
    fakes.answer(titles({1}));
    test::spinFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(state->shownItems().isEmpty());
    EXPECT_TRUE(state->isLoading()) << "only the newest load ends the loading";
    fakes.answer(titles({2}));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(idsOf(state->shownItems()), QList<qint64>{2});

    // Closed mid-load: the answer finds nothing to change.
    (void)state->loadSectionPage();
    state.reset();
    fakes.answer(titles({3}));
    test::spinFor(std::chrono::milliseconds(10));
    SUCCEED();
}

TEST_F(CatalogScreenStateTest, AFailureShowsTheSectionErrorAndAConnectionFailureRechecks) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool recheck;
    };
    const Case cases[] = {
        {"server", std::make_exception_ptr(MessageException(QStringLiteral("Ошибка API"))), false},
        {"connection", std::make_exception_ptr(MessageException(QStringLiteral("SocketException: Connection reset"))),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.checks.clear();
        startState();
        fakes.fail(c.error);
        ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
        EXPECT_TRUE(state->hasError());
        ASSERT_TRUE(state->errorText());
        EXPECT_FALSE(state->errorText()->isEmpty());
        EXPECT_EQ(state->body(), CatalogScreenState::Body::LoadError);
        EXPECT_EQ(state->sectionLoadErrorTitle(), QStringLiteral("Не удалось загрузить Главную"));
        EXPECT_EQ(fakes.checks.contains(true), c.recheck);
        state.reset();
    }
}

// The panel's "Обновить": after a failed load only the section is asked
// again; a page that found nothing is refreshed whole, the continue-watching
// block with it.
TEST_F(CatalogScreenStateTest, ThePanelsRetryAsksAFailedPageAgainAndRefreshesAnEmptyOne) {
    int recentLoads = 0;
    ContinueWatchingServices services = ContinueWatchingServices::defaults();
    services.enabled = [] { return true; };
    services.loadRecent = [&](int) {
        ++recentLoads;
        return Task<std::vector<RecentlyViewedEntry>>::fromValue({});
    };
    services.loadVoiceOver = [](int) { return Task<std::vector<KodikWatchProgress>>::fromValue({}); };
    ContinueWatchingServices::setForTesting(services);
    struct Reset {
        ~Reset() { ContinueWatchingServices::setForTesting(std::nullopt); }
    } reset;

    startState();
    fakes.fail(std::make_exception_ptr(MessageException(QStringLiteral("Ошибка API"))));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    ASSERT_TRUE(state->panelShowTips());
    ASSERT_TRUE(fakes.pending.empty());
    int before = recentLoads;
    state->retryContentPanel();
    ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
    fakes.answer({});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(recentLoads, before) << "a failed page is asked again alone";
    EXPECT_FALSE(state->hasError());

    // A search that found nothing.
    state->submitSearch(QStringLiteral("наруто"));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading() && !fakes.groupedAsked.isEmpty(); }));
    ASSERT_FALSE(state->panelShowTips());
    before = recentLoads;
    state->retryContentPanel();
    EXPECT_TRUE(spinUntil([&] { return !state->isLoading() && recentLoads > before; })) << "refreshed whole";
}

TEST_F(CatalogScreenStateTest, TabSwitchesSwipesAndAHiddenSelectedTab) {
    AppSettings::instance().setShowHomeUserFeedTab(false);
    startState();
    fakes.answer({});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    const int before = fakes.requests.size();

    // The selected tab again, and slow swipes: nothing.
    (void)state->selectSectionTab(AnimeHomeSectionTab{});
    state->swipeSectionTab(159);
    state->swipeSectionTab(-159);
    state->swipeSectionTab(400);  // right of the first tab: nothing there
    EXPECT_EQ(fakes.requests.size(), before);
    EXPECT_EQ(state->currentTabKey(), "home");

    state->setSearchText(QStringLiteral("наруто"));
    state->swipeSectionTab(-160);
    EXPECT_EQ(state->currentTabKey(), "china");
    EXPECT_TRUE(state->searchText().isEmpty()) << "a switch clears the search";
    EXPECT_TRUE(state->headerVisible());
    EXPECT_EQ(fakes.requests.size(), before + 1);

    // Swipe on to news (the feed tab is off): nothing is requested there.
    state->swipeSectionTab(-500);
    EXPECT_EQ(state->currentTabKey(), "news");
    EXPECT_EQ(state->body(), CatalogScreenState::Body::News);
    EXPECT_EQ(fakes.requests.size(), before + 1);

    // The selected tab's switch goes off: after the frame the first visible
    // tab is selected and loaded.
    AppSettings::instance().setShowHomeSectionNews(false);
    EXPECT_EQ(state->currentTabKey(), "home") << "the current tab falls back at once";
    ASSERT_TRUE(spinUntil([&] { return state->selectedTab().storageKey() == "home"; }));
    EXPECT_EQ(fakes.requests.size(), before + 2);
}

// The continue-watching block follows its switch at once, a refresh ends only
// when both the page and the block have loaded, and a tab switch forgets the
// last searched query.
TEST_F(CatalogScreenStateTest, RefreshWaitsForTheBlockWhichFollowsItsSwitch) {
    std::deque<Completer<std::vector<RecentlyViewedEntry>>> recentLoads;
    ContinueWatchingServices services = ContinueWatchingServices::defaults();
    services.enabled = [] { return AppSettings::instance().showRecentlyViewedOnHome(); };
    services.loadRecent = [&](int) {
        recentLoads.emplace_back();
        return recentLoads.back().task();
    };
    services.loadVoiceOver = [](int) { return Task<std::vector<KodikWatchProgress>>::fromValue({}); };
    ContinueWatchingServices::setForTesting(services);
    struct Reset {
        ~Reset() { ContinueWatchingServices::setForTesting(std::nullopt); }
    } reset;
    const auto entries = [] {
        RecentlyViewedEntry entry;
        entry.postId = 5;
        entry.title = QStringLiteral("Тайтл 5");
        return std::vector<RecentlyViewedEntry>{entry};
    };

    AppSettings::instance().setShowRecentlyViewedOnHome(true);
    startState();
    fakes.answer({});
    ASSERT_EQ(recentLoads.size(), 1u);
    recentLoads.front().complete(entries());
    recentLoads.pop_front();
    ContinueWatchingBlock* block = state->continueWatching();
    ASSERT_TRUE(spinUntil([&] { return !block->isEmpty() && !block->loading() && !state->isLoading(); }));

    Task<void> refreshing = state->refresh();
    fakes.answer(run(1, 3));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    ASSERT_EQ(recentLoads.size(), 1u) << "the block reloads with the page";
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_FALSE(refreshing.isReady()) << "the block is still loading";
    recentLoads.front().complete(entries());
    recentLoads.pop_front();
    runTask(refreshing);

    AppSettings::instance().setShowRecentlyViewedOnHome(false);
    EXPECT_TRUE(block->isEmpty()) << "switched off: the lists go at once";
    EXPECT_EQ(block->source(), 0);
    EXPECT_FALSE(block->loading());

    state->submitSearch(QStringLiteral("наруто"));
    EXPECT_EQ(state->lastSearchedQuery(), QStringLiteral("наруто"));
    state->swipeSectionTab(-500);
    EXPECT_EQ(state->lastSearchedQuery(), std::nullopt) << "a tab switch forgets the query";
}

// The continue-watching lists are the account's: signing in, switching the
// account and signing out each load them for the account now current, even
// when the progress store reports no change of its own.
TEST_F(CatalogScreenStateTest, TheContinueWatchingListsFollowTheSignedInAccount) {
    ContinueWatchingServices services;
    services.enabled = [] { return true; };
    services.loadRecent = [](int) -> Task<std::vector<RecentlyViewedEntry>> {
        RecentlyViewedEntry entry;
        entry.postId = 100 + UserSession::instance().currentUserId();
        entry.title = QStringLiteral("Тайтл");
        co_return std::vector<RecentlyViewedEntry>{entry};
    };
    services.loadVoiceOver = [](int) { return Task<std::vector<KodikWatchProgress>>::fromValue({}); };
    ContinueWatchingServices::setForTesting(services);
    struct Reset {
        ~Reset() { ContinueWatchingServices::setForTesting(std::nullopt); }
    } reset;
    const auto signInAs = [](qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("user%1").arg(id);
        account.userHash = QStringLiteral("hash-%1").arg(id);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    };

    AppSettings::instance().setShowRecentlyViewedOnHome(true);
    startState();
    fakes.answer({});
    ContinueWatchingBlock* block = state->continueWatching();
    const auto shows = [&](qint64 id) {
        return spinUntil([&] {
            return !block->loading() && block->recentEntries().size() == 1 && block->recentEntries().front().postId == id;
        });
    };
    EXPECT_TRUE(shows(100)) << "the guest's";
    signInAs(7);
    EXPECT_TRUE(shows(107)) << "signed in";
    signInAs(8);
    EXPECT_TRUE(shows(108)) << "another account";
    UserSession::instance().clearCurrent();
    EXPECT_TRUE(shows(100)) << "signed out";
}

TEST_F(CatalogScreenStateTest, LoadsReadTheAppliedFilterNotTheRailsEdits) {
    startState();
    fakes.answer({});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));

    state->liveFilter().genreIds = {22};
    insertCatalogId(state->liveFilter().excludedCategoryIds, kChinaCategoryId);
    (void)state->selectSectionTab(AnimeHomeSectionTab{AnimeHomeSectionKind::Announcements, 0});
    EXPECT_FALSE(fakes.requests.last().contains("genre_category_ids")) << "an edit not yet applied";

    (void)state->applyFilters();
    EXPECT_EQ(fakes.requests.last().value("genre_category_ids", Json()), Json::parse("[22]"));
    ASSERT_TRUE(spinUntil([&] { return prefs()->getBool("anime_filter_exclude_chinese_v1") == true; }));

    (void)state->resetFilters();
    EXPECT_FALSE(fakes.requests.last().contains("genre_category_ids"));
    EXPECT_TRUE(state->liveFilter() == AnimeCatalogFilter{});
    ASSERT_TRUE(spinUntil([&] { return prefs()->getBool("anime_filter_exclude_chinese_v1") == false; }));
}

TEST_F(CatalogScreenStateTest, StoredChoicesAreReadAtStart) {
    std::shared_ptr<PreferencesStore> store = prefs();
    ASSERT_TRUE(runTask(store->setBool("anime_filter_exclude_chinese_v1", true)));
    ASSERT_TRUE(runTask(store->setBool("anime_desktop_filter_rail_expanded_v1", false)));
    ASSERT_TRUE(runTask(store->setStringList("anime_search_history_v1",
                                             {"  Наруто ", "", "Ван Пис", "Блич", "Тетрадь"})));
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid6"));
    fakes.names = {{17, QStringLiteral("Сериалы сайта")}};
    AppSettings::instance().setHomeExtraCategoryTabs({17});
    startState();
    EXPECT_TRUE(state->appliedFilter().excludedCategoryIds.contains(kChinaCategoryId));
    EXPECT_EQ(fakes.requests.first().value("exclude_category_ids", Json()), Json::parse("[277]"));
    ASSERT_TRUE(spinUntil([&] { return state->searchHistory().size() == 3; }));
    EXPECT_EQ(state->searchHistory(), (QStringList{"Наруто", "Ван Пис", "Блич"}));
    EXPECT_FALSE(state->sidePanelExpanded());
    EXPECT_EQ(state->layoutMode(), "grid6");
    EXPECT_EQ(state->categoryLabel(17), "Сериалы сайта");
}

TEST_F(CatalogScreenStateTest, ForgettingAQueryRemovesEntriesDifferingInCaseOrSpaces) {
    ASSERT_TRUE(runTask(prefs()->setStringList("anime_search_history_v1", {" наруто", "Блич", "НАРУТО  "})));
    startState();
    runTask(state->forgetSearchQuery(QStringLiteral("Наруто ")));
    EXPECT_EQ(prefs()->getStringList("anime_search_history_v1"), QStringList{"Блич"});
    EXPECT_EQ(state->searchHistory(), QStringList{"Блич"});
}

TEST_F(CatalogScreenStateTest, ConnectionReadingAndTheLifecycle) {
    startState();
    fakes.answer({});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    fakes.checks.clear();

    fakes.online = false;
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(state->lastOnlineStatus(), CatalogScreenState::OnlineStatus::No);
    EXPECT_EQ(fakes.checks, QList<bool>{true}) << "offline re-checks, forced";
    ASSERT_TRUE(spinUntil([&] { return state->isOffline(); }));
    EXPECT_EQ(state->body(), CatalogScreenState::Body::Offline);
    state->swipeSectionTab(-800);
    EXPECT_EQ(state->currentTabKey(), "home") << "no swiping offline";

    // Back online with nothing shown: the page is loaded again.
    fakes.online = true;
    const int before = fakes.requests.size();
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return fakes.requests.size() == before + 1; }));
    EXPECT_FALSE(state->isOffline());

    // The window hidden drops the search focus; coming back re-checks.
    state->setSearchFocused(true);
    EXPECT_TRUE(state->searchOverlayActive());
    int dismissed = 0;
    QObject::connect(state.get(), &CatalogScreenState::searchFocusDismissed, [&] { ++dismissed; });
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(state->searchOverlayActive());
    AppLifecycle::instance().setState(AppLifecycleState::Hidden);
    fakes.checks.clear();
    state->onAppLifecycleChanged(AppLifecycleState::Resumed);
    ASSERT_TRUE(spinUntil([&] { return fakes.checks == QList<bool>{true}; }));
}

TEST_F(CatalogScreenStateTest, HeaderHidesOnScrollButNotWhileTheSearchHasTheFocus) {
    startState();
    state->contentUserScroll(false);
    state->contentScrollStarted(true);
    state->contentScrolled(10, 300, 600, true);
    EXPECT_FALSE(state->headerVisible()) << "8 is enough off phones";
    state->contentScrolled(-2, 298, 600, true);
    state->contentScrolled(-3, 0.5, 600, true);
    EXPECT_TRUE(state->headerVisible()) << "shown near the top";
    state->contentScrollEnded();

    state->setSearchFocused(true);
    state->contentUserScroll(false);
    state->contentScrollStarted(true);
    state->contentScrolled(50, 400, 600, true);
    EXPECT_TRUE(state->headerVisible());

    state->contentOffsetChanged(401, 2000);
    EXPECT_TRUE(state->showScrollToTop());
    state->contentOffsetChanged(400, 2000);
    EXPECT_FALSE(state->showScrollToTop());
}

// A drag of the titles puts the on-screen keyboard away, with the search
// box focused or not; a scroll that no finger drives (a wheel, a fling's
// own run, the scroll to the top) leaves it.
TEST_F(CatalogScreenStateTest, DraggingTheTitlesHidesTheKeyboard) {
    startState();
    int hidden = 0;
    setSoftKeyboardHiderForTesting([&hidden] { ++hidden; });
    const struct {
        bool searchFocused;
        bool withDrag;
        int hides;
    } rows[] = {{false, true, 1}, {true, true, 1}, {false, false, 0}, {true, false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "focused " << row.searchFocused << " drag " << row.withDrag);
        hidden = 0;
        state->setSearchFocused(row.searchFocused);
        state->contentUserScroll(false);
        state->contentScrollStarted(row.withDrag);
        state->contentScrollEnded();
        state->contentUserScroll(true);
        EXPECT_EQ(hidden, row.hides);
    }
    setSoftKeyboardHiderForTesting({});
}

}  // namespace
}  // namespace quorvinel::home
