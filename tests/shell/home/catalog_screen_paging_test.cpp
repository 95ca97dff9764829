// The home screen's state after the first page: next pages, the quiet
// reload, refresh, coming back online, the offline library, the grouped
// search and opening titles, with fake services and a fake clock.

#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "shell/home/catalog_screen_fakes.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;

using namespace test_fakes;

class CatalogScreenPagingTest : public CatalogScreenTestBase {
protected:
    // A started state whose first page holds `firstPage`.
    void startWith(const QList<AnimeDetails>& firstPage) {
        state = std::make_unique<CatalogScreenState>();
        state->start();
        ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
        fakes.answer(firstPage);
        ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    }
    // The view scrolled to its end.
    void scrollToEnd() { state->contentOffsetChanged(1000, 1100); }
    void settle() { test::spinFor(std::chrono::milliseconds(10)); }
};

TEST_F(CatalogScreenPagingTest, HasMoreIsExactlyTwentyCountedBeforeRepeatsAreDropped) {
    struct Case {
        const char* name;
        QList<AnimeDetails> page;
        bool hasMore;
        int shown;
    };
    QList<AnimeDetails> twentyWithRepeat = run(1, 19);
    twentyWithRepeat << title(1);
    const Case cases[] = {
        {"20", run(1, 20), true, 20},
        {"19", run(1, 19), false, 19},
        {"0", {}, false, 0},
        {"20 with a repeat", twentyWithRepeat, true, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.page);
        EXPECT_EQ(state->hasMore(), c.hasMore);
        EXPECT_EQ(state->shownItems().size(), c.shown);
        state.reset();
        fakes.pending.clear();
    }
}

TEST_F(CatalogScreenPagingTest, ScrollingToTheEndAsksForEachPageOnceUntilAShortPage) {
    startWith(run(1, 20));
    state->contentOffsetChanged(100, 1100);
    EXPECT_EQ(fakes.pages, QList<int>{1}) << "more than 200 from the end";
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2})) << "one next page at a time";
    EXPECT_TRUE(state->isLoadingMore());
    EXPECT_EQ(state->contentBody(), ContentBody::Grid);

    QList<AnimeDetails> second = run(21, 18);
    second << title(5) << title(21);  // repeats of this and the first page
    fakes.answer(second);
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_EQ(state->page(), 2);
    EXPECT_EQ(state->shownItems().size(), 38);
    EXPECT_TRUE(state->hasMore()) << "20 came back, repeats included";

    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2, 3}));
    fakes.answer(run(41, 5));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_FALSE(state->hasMore());
    EXPECT_EQ(state->shownItems().size(), 43);
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2, 3})) << "then nothing";

    // An empty next page ends paging too.
    state.reset();
    fakes.pages.clear();
    startWith(run(1, 20));
    scrollToEnd();
    fakes.answer({});
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_FALSE(state->hasMore());
    EXPECT_EQ(state->page(), 1);
}

TEST_F(CatalogScreenPagingTest, APageWithNothingNewEndsPaging) {
    startWith(run(1, 20));
    scrollToEnd();
    fakes.answer(run(1, 20));  // the server ignored "start"
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_FALSE(state->hasMore());
    EXPECT_EQ(state->shownItems().size(), 20);
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2}));
}

TEST_F(CatalogScreenPagingTest, AStaleNextPageIsDroppedAfterATabSwitch) {
    startWith(run(1, 20));
    scrollToEnd();
    ASSERT_EQ(fakes.pending.size(), 1u);
    (void)state->selectSectionTab(AnimeHomeSectionTab{AnimeHomeSectionKind::China, 0});
    ASSERT_EQ(fakes.pending.size(), 2u);
    fakes.answer(run(21, 20));  // the old tab's page 2
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_TRUE(state->shownItems().isEmpty()) << "not merged into the new list";
    EXPECT_EQ(state->page(), 1);
    fakes.answer(run(500, 3));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(idsOf(state->shownItems()), (QList<qint64>{500, 501, 502}));

    // Closed while a next page is out: the answer changes nothing.
    state.reset();
    fakes.pending.clear();
    startWith(run(1, 20));
    scrollToEnd();
    state.reset();
    fakes.answer(run(21, 20));
    settle();
}

TEST_F(CatalogScreenPagingTest, AFailedNextPageWaitsBeforeTheNextTry) {
    test::FakeClock clock;
    startWith(run(1, 20));
    scrollToEnd();
    fakes.fail(std::make_exception_ptr(MessageException(QStringLiteral("Ошибка API"))));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    EXPECT_TRUE(state->hasMore());
    EXPECT_FALSE(state->hasError()) << "a failed next page is ignored";
    scrollToEnd();
    clock.advance(std::chrono::milliseconds(2900));
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2})) << "no new request on every scroll event";
    clock.advance(std::chrono::milliseconds(100));
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2, 2}));
}

TEST_F(CatalogScreenPagingTest, NoNextPageWhileSearchingLoadingOrOnNews) {
    startWith(run(1, 20));
    state->setSearchText(QStringLiteral("дракон"));
    scrollToEnd();
    state->setSearchText(QString());
    (void)state->loadSectionPage();
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 1})) << "none while searching or during a load";
    fakes.answer(run(1, 20));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    (void)state->selectSectionTab(AnimeHomeSectionTab{AnimeHomeSectionKind::News, 0});
    scrollToEnd();
    EXPECT_EQ(fakes.pages, (QList<int>{1, 1}));
}

TEST_F(CatalogScreenPagingTest, QuietReloadOfFortyFiveKeepsTheOffset) {
    startWith(run(1, 20));
    for (int page : {2, 3}) {
        scrollToEnd();
        fakes.answer(page == 2 ? run(21, 20) : run(41, 5));
        ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    }
    ASSERT_EQ(state->shownItems().size(), 45);
    fakes.pages.clear();
    QList<double> jumps;
    QObject::connect(state.get(), &CatalogScreenState::contentJumpRequested, [&](double at) { jumps << at; });

    state->contentOffsetChanged(900, 2000);
    auto reload = state->reloadLoadedItems();
    fakes.answer(run(1, 20));
    fakes.answer(run(21, 20));
    // The list went to the top meanwhile; it comes back after the frame.
    state->contentOffsetChanged(0, 2000);
    ASSERT_TRUE(spinUntil([&] { return fakes.pages == QList<int>{1, 2, 3}; }));
    int repaints = 0;
    QObject::connect(state.get(), &CatalogScreenState::changed, [&] { ++repaints; });
    fakes.answer(run(41, 5));
    runTask(reload);
    EXPECT_EQ(repaints, 1) << "one repaint";
    EXPECT_EQ(state->page(), 3);
    EXPECT_FALSE(state->hasMore());
    EXPECT_EQ(state->shownItems().size(), 45);
    ASSERT_TRUE(spinUntil([&] { return !jumps.isEmpty(); }));
    EXPECT_EQ(jumps, QList<double>{900});

    // Within half a pixel nothing moves; beyond the end it is clamped.
    jumps.clear();
    state->contentOffsetChanged(300.4, 2000);
    reload = state->reloadLoadedItems();
    state->contentOffsetChanged(300, 2000);
    fakes.answer(run(1, 20));
    fakes.answer(run(21, 20));
    fakes.answer(run(41, 5));
    runTask(reload);
    settle();
    EXPECT_TRUE(jumps.isEmpty());
    state->contentOffsetChanged(1500, 2000);
    reload = state->reloadLoadedItems();
    state->contentOffsetChanged(0, 800);
    fakes.answer(run(1, 20));
    fakes.answer(run(21, 20));
    fakes.answer(run(41, 5));
    runTask(reload);
    ASSERT_TRUE(spinUntil([&] { return !jumps.isEmpty(); }));
    EXPECT_EQ(jumps, QList<double>{800});
}

TEST_F(CatalogScreenPagingTest, QuietReloadEndsAgainstAServerThatIgnoresStart) {
    startWith(run(1, 20));
    scrollToEnd();
    fakes.answer(run(21, 20));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoadingMore(); }));
    fakes.pages.clear();
    auto reload = state->reloadLoadedItems();
    for (int i = 0; i < 3 && !fakes.pending.empty(); ++i) {
        fakes.answer(run(1, 20));
        settle();
    }
    runTask(reload);
    EXPECT_EQ(fakes.pages, (QList<int>{1, 2})) << "a page with nothing new ends it";
    EXPECT_FALSE(state->hasMore());
    EXPECT_EQ(state->shownItems().size(), 20);

    // A failure keeps what is shown; a connectivity failure re-checks.
    fakes.checks.clear();
    reload = state->reloadLoadedItems();
    fakes.fail(std::make_exception_ptr(MessageException(QStringLiteral("SocketException: Connection reset"))));
    runTask(reload);
    EXPECT_EQ(state->shownItems().size(), 20);
    EXPECT_TRUE(fakes.checks.contains(true));
}

TEST_F(CatalogScreenPagingTest, QuietReloadOnNewsOnlyClearsTheError) {
    AppSettings::instance().setShowHomeUserFeedTab(false);
    startWith(run(1, 3));
    (void)state->selectSectionTab(AnimeHomeSectionTab{AnimeHomeSectionKind::News, 0});
    fakes.pages.clear();
    runTask(state->reloadLoadedItems());
    EXPECT_TRUE(fakes.pages.isEmpty());
    EXPECT_FALSE(state->hasError());
}

TEST_F(CatalogScreenPagingTest, BackOnlineReloadsQuietlyWithTitlesElseRefreshes) {
    startWith(run(1, 20));
    fakes.pages.clear();
    auto back = state->onBackOnline();
    ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
    EXPECT_FALSE(state->shownItems().isEmpty()) << "quiet: the titles stay while it reloads";
    EXPECT_FALSE(state->isLoading());
    fakes.answer(run(1, 20));
    runTask(back);
    EXPECT_EQ(fakes.pages, QList<int>{1});
    EXPECT_EQ(fakes.checks.last(), true);

    // Nothing shown: a refresh, which is a section load.
    state.reset();
    fakes.pending.clear();
    startWith({});
    back = state->onBackOnline();
    ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
    EXPECT_TRUE(state->isLoading());
    fakes.answer(run(7, 2));
    runTask(back);
    EXPECT_EQ(idsOf(state->shownItems()), (QList<qint64>{7, 8}));
}

TEST_F(CatalogScreenPagingTest, GoingOnlineLeavesOfflineModeEvenFromAnUnknownReading) {
    fakes.online = false;
    state = std::make_unique<CatalogScreenState>();
    state->start();
    ASSERT_TRUE(spinUntil([&] { return state->isOffline(); }));
    EXPECT_FALSE(state->lastOnlineStatus()) << "nothing published yet";
    EXPECT_EQ(state->contentBody(), ContentBody::OfflineLibrary);
    while (!fakes.pending.empty()) fakes.answer({});

    fakes.online = true;
    const int asked = fakes.pages.size();
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return !state->isOffline(); }));
    ASSERT_TRUE(spinUntil([&] { return fakes.pages.size() > asked; }));
    fakes.answer(run(1, 4));
    ASSERT_TRUE(spinUntil([&] { return state->shownItems().size() == 4; }));
}

TEST_F(CatalogScreenPagingTest, OfflineLibraryRowsAndRefreshWhileOffline) {
    struct Case {
        int groups;
        int rows;
    };
    for (const Case c : {Case{9, 2}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.groups);
        fakes.library = {};
        for (int i = 0; i < c.groups; ++i) {
            DownloadedAnimeGroup group;
            group.animeId = i + 1;
            group.title = QStringLiteral("Группа %1").arg(i);
            DownloadedEpisodeEntry episode;
            episode.bytes = 100;
            group.episodes << episode;
            fakes.library.groups << group;
        }
        fakes.online = false;
        fakes.libraryLoads = 0;
        state = std::make_unique<CatalogScreenState>();
        state->setOfflineRowLimit(5);
        state->start();
        ASSERT_TRUE(spinUntil([&] { return fakes.libraryLoads == 1 && !state->offlineLibraryLoading(); }));
        EXPECT_EQ(state->downloadedGroups().size(), c.groups);
        EXPECT_EQ(state->offlineRowLimit(), c.rows) << "lowered to the row count";
        EXPECT_EQ(state->offlineTotalBytes(), 100 * c.groups);

        // Offline pull-to-refresh re-checks, then loads the library again.
        fakes.checks.clear();
        runTask(state->refresh());
        EXPECT_EQ(fakes.checks, QList<bool>{true});
        EXPECT_EQ(fakes.libraryLoads, 3) << "once by the re-check, once more by the refresh";
        state.reset();
        fakes.pending.clear();
    }
}

TEST_F(CatalogScreenPagingTest, GroupedSearchDedupesAndSpacesAreNoSearch) {
    startWith(run(1, 3));
    fakes.sections = {CatalogSearchSection{QStringLiteral("Онгоинги"), false, {title(1), title(2)}},
                      CatalogSearchSection{QStringLiteral("Сериалы"), true, {title(2), title(3)}},
                      CatalogSearchSection{QStringLiteral("Овы"), false, {}}};
    state->setSearchText(QStringLiteral("   "));
    const int asked = fakes.pages.size();
    (void)state->loadSectionPage();
    EXPECT_EQ(fakes.pages.size(), asked + 1) << "spaces only: the section page";
    EXPECT_TRUE(fakes.groupedAsked.isEmpty());
    fakes.answer(run(1, 3));
    ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(state->contentBody(), ContentBody::Grid);

    state->setSearchText(QStringLiteral("  дракон "));
    runTask(state->loadSectionPage());
    ASSERT_EQ(fakes.groupedAsked.size(), 1);
    EXPECT_EQ(fakes.groupedAsked.first().query, "дракон");
    EXPECT_EQ(idsOf(state->loadedItems()), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(state->contentBody(), ContentBody::GroupedResults);
    EXPECT_EQ(state->groupedSearchTitle(), "Поиск по всем разделам: дракон");
    EXPECT_EQ(state->groupedSearchCount(), "Найдено уникальных тайтлов: 3");
    const QVariantList rows = state->groupedSectionsValue();
    ASSERT_EQ(rows.size(), 2) << "the empty section has no row";
    EXPECT_EQ(rows[1].toMap().value("heading").toString(), "Найдено в разделе: Сериалы");
    EXPECT_EQ(rows[1].toMap().value("pill").toString(), "2+");
    EXPECT_FALSE(state->hasMore());

    fakes.sections = {CatalogSearchSection{QStringLiteral("Онгоинги"), false, {}}};
    runTask(state->loadSectionPage());
    EXPECT_EQ(state->contentBody(), ContentBody::SearchEmptyPanel);
    EXPECT_EQ(state->panelIcon(), "search_off");
}

TEST_F(CatalogScreenPagingTest, EffectiveLayoutNeverRewritesTheStoredWord) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    startWith(run(1, 3));
    EXPECT_EQ(state->layoutMode(), "grid2");
    EXPECT_EQ(state->contentLayout(800).value("mode").toString(), state->effectiveLayoutMode());
    EXPECT_EQ(AppSettings::instance().homeLayoutMode(), "grid2");
}

TEST_F(CatalogScreenPagingTest, OpeningATitleRemembersTheQueryAndWaitsForThePage) {
    QList<qint64> opened;
    Completer<void> closed;
    CatalogScreenHooks::instance().openTitle = [&](QQuickItem*, CatalogTitleRoute route) {
        opened << route.anime.id();
        return closed.task();
    };
    ASSERT_TRUE(runTask(prefs()->setStringList("anime_search_history_v1", {"Блич", " ДРАКОН", "Ван Пис"})));
    startWith(run(1, 3));
    struct Case {
        const char* query;
        QStringList history;
    };
    const Case cases[] = {
        {" Дракон ", {"Дракон", "Блич", "Ван Пис"}},  // no case or space repeats, at most 3
        {"я", {"Дракон", "Блич", "Ван Пис"}},         // under 2 characters: not kept
        {"Наруто", {"Наруто", "Дракон", "Блич"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        state->setSearchText(QString::fromUtf8(c.query));
        closed = Completer<void>();
        opened.clear();
        auto open = state->openTitle(title(2), true);
        ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
        EXPECT_FALSE(open.isReady()) << "waits until the page is closed";
        closed.complete();
        runTask(open);
        EXPECT_EQ(opened, QList<qint64>{2});
        EXPECT_EQ(prefs()->getStringList("anime_search_history_v1"), c.history);
    }
    EXPECT_EQ(state->searchHistory(), (QStringList{"Наруто", "Дракон", "Блич"}));
}

}  // namespace
}  // namespace quorvinel::home
