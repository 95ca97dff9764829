// The paged title lists: a category's list, a top list and their TV forms,
// against scripted pages that the tests answer one at a time.

#include "shell/home/category_anime_list_state.h"
#include "shell/home/top_list_screen_state.h"
#include "shell/home/tv_title_lists.h"

#include "catalog_screen_fakes.h"
#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include "shell/home/top_list_palette.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::home {
namespace {

using test_fakes::idsOf;
using test_fakes::run;

Json topPage(qint64 first, int count, const Json& hasMore) {
    Json items = Json::array();
    for (int i = 0; i < count; ++i) items.push_back(Json{{"id", first + i}, {"title", "Топ " + std::to_string(first + i)}});
    Json payload{{"items", items}};
    if (!hasMore.is_null()) payload["has_more"] = hasMore;
    return payload;
}

struct ListServices {
    struct CategoryAsk {
        QString category;
        int limit;
        int page;
    };
    QList<CategoryAsk> categoryAsks;
    std::deque<Completer<QList<AnimeDetails>>> categoryPages;
    QList<AnimeCatalogQuery> catalogAsks;
    std::deque<Completer<QList<AnimeDetails>>> catalogPages;
    QList<AnimeTopListRequest> topAsks;
    std::deque<Completer<Json>> topPages;
    QList<qint64> fetched;
    std::optional<Completer<std::optional<AnimeDetails>>> lookup;
    QList<TitleRouteArgs> opened;

    TitleListServices make() {
        TitleListServices services;
        services.searchCategory = [this](QString category, int limit, int page) {
            categoryAsks << CategoryAsk{category, limit, page};
            categoryPages.emplace_back();
            return categoryPages.back().task();
        };
        services.loadCatalogPage = [this](AnimeCatalogQuery query) {
            catalogAsks << query;
            catalogPages.emplace_back();
            return catalogPages.back().task();
        };
        services.fetchTopList = [this](AnimeTopListRequest request) {
            topAsks << request;
            topPages.emplace_back();
            return topPages.back().task();
        };
        services.fetchAnime = [this](qint64 id) {
            fetched << id;
            lookup.emplace();
            return lookup->task();
        };
        services.openTitle = [this](QQuickItem*, TitleRouteArgs route) -> Task<void> {
            opened << route;
            co_return;
        };
        return services;
    }

    template <class T>
    static void answer(std::deque<Completer<T>>& pending, T value) {
        ASSERT_FALSE(pending.empty());
        Completer<T> next = pending.front();
        pending.pop_front();
        next.complete(std::move(value));
    }
    template <class T>
    static void fail(std::deque<Completer<T>>& pending) {
        ASSERT_FALSE(pending.empty());
        Completer<T> next = pending.front();
        pending.pop_front();
        next.completeError(std::make_exception_ptr(MessageException(QStringLiteral("нет сети"))));
    }
};

class TitleListsTest : public ::testing::Test {
protected:
    void SetUp() override { TitleListServices::setForTesting(fakes.make()); }
    void TearDown() override { TitleListServices::setForTesting(std::nullopt); }
    ListServices fakes;
};

TEST_F(TitleListsTest, CategoryPagesContinueOnlyAfterFullPages) {
    CategoryAnimeListScreenState state;
    state.setCategoryId(17);
    state.start();
    ASSERT_EQ(fakes.categoryAsks.size(), 1);
    EXPECT_EQ(fakes.categoryAsks[0].category, "17");
    EXPECT_EQ(fakes.categoryAsks[0].limit, 20);
    EXPECT_TRUE(state.loading());
    ListServices::answer(fakes.categoryPages, run(1, 20));
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.hasMore()) << "exactly 20: there may be more";

    state.onScroll(100, 1000);
    EXPECT_EQ(fakes.categoryAsks.size(), 1) << "far from the end";
    state.onScroll(801, 1000);
    ASSERT_EQ(fakes.categoryAsks.size(), 2);
    EXPECT_EQ(fakes.categoryAsks[1].page, 2);
    EXPECT_TRUE(state.loadingMore());
    state.onScroll(900, 1000);
    EXPECT_EQ(fakes.categoryAsks.size(), 2) << "one next page at a time";
    ListServices::answer(fakes.categoryPages, QList<AnimeDetails>{});
    EXPECT_FALSE(state.hasMore());
    EXPECT_FALSE(state.loadingMore());
    EXPECT_EQ(state.page(), 2);

    // A first page of 21 (a server ignoring the limit) does not continue either.
    (void)state.loadPage();
    ListServices::answer(fakes.categoryPages, run(1, 21));
    EXPECT_FALSE(state.hasMore());
}

TEST_F(TitleListsTest, CategoryRefreshDuringANextPageKeepsOnlyTheFreshList) {
    CategoryAnimeListScreenState state;
    state.setCategoryId(9);
    state.start();
    ListServices::answer(fakes.categoryPages, run(1, 20));
    (void)state.loadMore();
    ASSERT_EQ(fakes.categoryPages.size(), 1u);
    Completer<QList<AnimeDetails>> late = fakes.categoryPages.front();
    fakes.categoryPages.pop_front();
    (void)state.loadPage();
    EXPECT_FALSE(state.loadingMore());
    ListServices::answer(fakes.categoryPages, run(1, 20));
    late.complete(run(21, 20));
    EXPECT_EQ(idsOf(state.titles()), idsOf(run(1, 20)));
    EXPECT_EQ(state.page(), 1);

    // A page repeating ids adds each title once.
    (void)state.loadMore();
    QList<AnimeDetails> overlap = run(15, 20);
    ListServices::answer(fakes.categoryPages, overlap);
    EXPECT_EQ(state.titles().size(), 34);
}

TEST_F(TitleListsTest, CategoryFailures) {
    CategoryAnimeListScreenState state;
    state.start();
    ListServices::fail(fakes.categoryPages);
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.errorText(), "нет сети") << "the server's own words";

    (void)state.loadPage();
    EXPECT_TRUE(state.errorText().isEmpty());
    ListServices::answer(fakes.categoryPages, run(1, 20));
    (void)state.loadMore();
    ListServices::fail(fakes.categoryPages);
    EXPECT_TRUE(state.errorText().isEmpty()) << "a next page fails quietly";
    EXPECT_TRUE(state.hasMore());
    EXPECT_EQ(state.page(), 1);
    (void)state.loadMore();
    EXPECT_EQ(fakes.categoryAsks.last().page, 2) << "the same page again";
}

TEST_F(TitleListsTest, CategoryInsetsAndCardForm) {
    const std::tuple<double, double, bool> cases[] = {
        {419, 8, true}, {420, 14, true}, {430, 14, true}, {440, 14, false}, {899, 14, false}, {900, 22, false},
    };
    for (const auto& [width, inset, compact] : cases) {
        EXPECT_EQ(CategoryAnimeListScreenState::listInset(width), inset) << width;
        EXPECT_EQ(CategoryAnimeListScreenState::compactCards(width), compact) << width;
    }
}

TEST(TopListReadingTest, HasMoreIsOnlyTheIntegerOne) {
    const std::pair<Json, bool> cases[] = {
        {Json(1), true},       {Json("1"), true},   {Json(" 1 "), true}, {Json(true), false}, {Json("true"), false},
        {Json(1.0), false},    {Json(2), false},    {Json(), false},     {Json("0"), false},
    };
    for (const auto& [value, expected] : cases) {
        Json payload{{"items", Json::array()}};
        if (!value.is_null()) payload["has_more"] = value;
        EXPECT_EQ(topListHasMore(payload), expected) << value.dump();
    }
    EXPECT_FALSE(topListHasMore(Json::object()));
}

TEST(TopListReadingTest, EntriesAndPosters) {
    const Json payload = Json::parse(R"x({"items": [
        {"id": 5, "title": " Первый ", "poster": "&lt;img src=&quot;/uploads/a.JPG&quot;&gt;", "rating": "8.76", "year": 2001},
        "junk", [1], 7,
        {"id": "6", "position": 9, "image": "[IMG]https://cdn.example/c.png[/IMG]",
         "xfields": "poster_big|[IMG]https://cdn.example/b.png[/IMG]"},
        {"id": 7, "poster": "<img src=\"javascript:alert(1)\">", "full_story": "<img src=\"/uploads/f.jpg\">"},
        {"id": 8, "poster": "<img src=\"javascript:alert(1)\">"}
    ]})x");
    const QList<TopListEntry> entries = parseTopListItems(payload);
    ASSERT_EQ(entries.size(), 4) << "elements that are not maps are skipped";
    EXPECT_EQ(entries[0].animeId, 5);
    EXPECT_EQ(entries[0].position, 0) << "no position given";
    EXPECT_EQ(entries[0].title, "Первый");
    EXPECT_TRUE(entries[0].posterUrl.endsWith("/uploads/a.JPG")) << entries[0].posterUrl.toStdString();
    EXPECT_EQ(entries[0].ratingText(), "8.8");
    EXPECT_EQ(entries[0].year, "2001");
    EXPECT_EQ(entries[1].position, 9);
    EXPECT_EQ(entries[1].posterUrl, "https://cdn.example/b.png") << "\"image\" is no poster field";
    EXPECT_TRUE(entries[2].posterUrl.endsWith("/uploads/f.jpg")) << "the full story comes last";
    EXPECT_EQ(entries[3].posterUrl, "") << "no script address";
    EXPECT_TRUE(parseTopListItems(Json{{"items", "x"}}).isEmpty());
}

TEST(TopListReadingTest, RatingsViewsAndExtraFields) {
    struct Case {
        const char* item;
        const char* rating;
        const char* views;
    };
    const Case cases[] = {
        {R"({"rating": "8,7"})", "8.7", "Без просмотров"},
        {R"({"rating": 0, "m_rating_sum": 43, "m_rating_count": 5})", "8.6", "Без просмотров"},
        {R"({"rating": 87})", "87.0", "Без просмотров"},
        {R"({"rating": {"average": "7,4"}})", "7.4", "Без просмотров"},
        {R"({"m_rating_sum": 8, "m_rating_count": 2})", "8.0", "Без просмотров"},
        {R"({"rating": "около 6.25 баллов"})", "6.3", "Без просмотров"},
        {R"({"rating": "abc", "news_read": 1500})", "—", "1 500 просмотров"},
        {R"({"views": "1234567"})", "—", "1 234 567 просмотров"},
        {R"({"news_read": "x", "views": 0})", "—", "Без просмотров"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const TopListEntry entry = TopListEntry::fromJson(Json::parse(c.item));
        EXPECT_EQ(entry.ratingText(), QString::fromUtf8(c.rating));
        EXPECT_EQ(entry.viewsText(), QString::fromUtf8(c.views));
    }
    const TopListEntry packed = TopListEntry::fromJson(Json::parse(
        R"({"year": "  ", "xfields": "year|2019|||x||type|TV||seria|5 серия||type|ТВ", "titleseria": "no"})"));
    EXPECT_EQ(packed.year, "2019");
    EXPECT_EQ(packed.type, "ТВ") << "a later piece with the same key wins";
    EXPECT_EQ(packed.episodeLabel, "5 серия");
    const TopListEntry own = TopListEntry::fromJson(Json::parse(
        R"({"type": "Фильм", "current_episode_label": "12 из 12", "xfields": "type|TV||seria|1"})"));
    EXPECT_EQ(own.type, "Фильм");
    EXPECT_EQ(own.episodeLabel, "12 из 12");
}

TEST(TopListPaletteTest, MedalsForTheFirstThreePlacesOnly) {
    EXPECT_EQ(topListMedalPalette(1, false)->accent, QColor("#FFC83D"));
    EXPECT_EQ(topListMedalPalette(2, true)->accent, QColor("#C9D4E6"));
    EXPECT_EQ(topListMedalPalette(3, false)->accent, QColor("#CF8E5A"));
    for (int place : {0, 4, 100}) EXPECT_FALSE(topListMedalPalette(place, false)) << place;
    // The tints follow the theme: a light card in the light theme, a dark one in the dark.
    EXPECT_GT(topListMedalPalette(1, false)->card.lightnessF(), 0.8);
    EXPECT_LT(topListMedalPalette(1, true)->card.lightnessF(), 0.3);
    EXPECT_TRUE(topListPaletteValue(5, true).isEmpty());
}

TEST_F(TitleListsTest, TopListStopsAtOneHundred) {
    TopListScreenState state;
    state.setProperty("title", QStringLiteral("Лучшие"));
    state.setProperty("listData", QStringLiteral("rating"));
    state.setProperty("listType", 2);
    state.setYearValue(QStringLiteral("2024"));
    state.start();
    ASSERT_EQ(fakes.topAsks.size(), 1);
    EXPECT_EQ(fakes.topAsks[0].limit, 30);
    EXPECT_EQ(fakes.topAsks[0].title, "Лучшие");
    EXPECT_EQ(fakes.topAsks[0].originFilter, "japanese");
    EXPECT_EQ(fakes.topAsks[0].year, "2024");
    ListServices::answer(fakes.topPages, topPage(1, 30, 1));
    for (int page = 2; page <= 3; ++page) {
        (void)state.loadMore();
        ASSERT_EQ(fakes.topAsks.size(), page);
        EXPECT_EQ(fakes.topAsks.last().page, page);
        ListServices::answer(fakes.topPages, topPage(1 + 30 * (page - 1), 30, "1"));
    }
    EXPECT_EQ(state.entries().size(), 90);
    EXPECT_TRUE(state.hasMore());
    (void)state.loadMore();
    ListServices::answer(fakes.topPages, topPage(91, 30, 1));
    EXPECT_EQ(state.entries().size(), 100) << "the fourth page adds only 10";
    EXPECT_FALSE(state.hasMore());
    (void)state.loadMore();
    EXPECT_EQ(fakes.topAsks.size(), 4) << "never past 100";

    // true is not 1.
    (void)state.load();
    ListServices::answer(fakes.topPages, topPage(1, 30, true));
    EXPECT_FALSE(state.hasMore());
}

TEST_F(TitleListsTest, TopListPagesAppendEveryEntryInServerOrder) {
    TopListScreenState state;
    state.start();
    ListServices::answer(fakes.topPages, topPage(1, 30, 1));
    // The server's ranking moved between two pages: the next one repeats
    // titles already listed, and every entry is shown where the server put it.
    (void)state.loadMore();
    ListServices::answer(fakes.topPages, topPage(21, 30, 1));
    ASSERT_EQ(state.entries().size(), 60);
    EXPECT_EQ(state.entries()[30].animeId, 21);
    EXPECT_EQ(state.entries()[59].animeId, 50);
    EXPECT_EQ(state.page(), 2);
}

TEST_F(TitleListsTest, TopListDropsTheRepliesOfAnOlderTabOrRefresh) {
    TopListScreenState state;
    state.start();
    state.selectOriginTab(1);
    ASSERT_EQ(fakes.topAsks.size(), 2);
    EXPECT_EQ(fakes.topAsks[1].originFilter, "non_japanese");
    ListServices::answer(fakes.topPages, topPage(1, 30, 1));  // the Японское reply, late
    EXPECT_TRUE(state.loading()) << "the older tab leaves the loading state to the newer one";
    EXPECT_TRUE(state.entries().isEmpty());
    ListServices::answer(fakes.topPages, topPage(500, 5, 0));
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.entries().size(), 5);

    // A refresh while a next page is out.
    (void)state.load();
    ListServices::answer(fakes.topPages, topPage(1, 30, 1));
    (void)state.loadMore();
    Completer<Json> late = fakes.topPages.front();
    fakes.topPages.pop_front();
    state.refresh();
    ListServices::answer(fakes.topPages, topPage(1, 30, 1));
    late.complete(topPage(31, 30, 1));
    EXPECT_EQ(state.entries().size(), 30);
    EXPECT_FALSE(state.loadingMore());
}

TEST_F(TitleListsTest, TopListOpeningClosesItsDialogOnEveryPath) {
    TopListScreenState state;
    state.start();
    ListServices::answer(fakes.topPages, topPage(1, 3, 0));
    struct Case {
        const char* name;
        std::function<void(Completer<std::optional<AnimeDetails>>&)> reply;
        int opened;
    };
    const Case cases[] = {
        {"found", [](auto& c) { c.complete(test_fakes::title(1)); }, 1},
        {"none", [](auto& c) { c.complete(std::nullopt); }, 0},
        {"failed", [](auto& c) { c.completeError(std::make_exception_ptr(MessageException("x"))); }, 0},
    };
    for (const Case& c : cases) {
        fakes.opened.clear();
        Task<void> opening = state.openEntry(state.entries()[0]);
        EXPECT_TRUE(state.opening()) << c.name;
        (void)state.openEntry(state.entries()[1]);
        EXPECT_EQ(fakes.fetched.last(), 1) << "one opening at a time";
        c.reply(*fakes.lookup);
        runTask(opening);
        EXPECT_FALSE(state.opening()) << c.name;
        EXPECT_EQ(fakes.opened.size(), c.opened) << c.name;
    }
}

TEST_F(TitleListsTest, TvCategoryPagesOf24) {
    TvCategoryAnimeListScreenState state;
    state.setProperty("categoryId", QStringLiteral("17"));
    state.setProperty("sortField", QStringLiteral("rating"));
    state.start();
    ASSERT_EQ(fakes.catalogAsks.size(), 1);
    EXPECT_EQ(fakes.catalogAsks[0].pageSize, 24);
    EXPECT_EQ(fakes.catalogAsks[0].categoryId, "17");
    EXPECT_EQ(fakes.catalogAsks[0].sort, "date") << "the input's sort is not used";
    ListServices::answer(fakes.catalogPages, run(1, 24));
    EXPECT_TRUE(state.hasMore());
    state.showMore();
    EXPECT_EQ(fakes.catalogAsks[1].page, 2);
    ListServices::answer(fakes.catalogPages, run(25, 23));
    EXPECT_FALSE(state.hasMore());
    EXPECT_EQ(state.titles().size(), 47);

    // A failed next page shows its text; retry loads page 1.
    (void)state.load();
    ListServices::answer(fakes.catalogPages, run(1, 24));
    state.showMore();
    ListServices::fail(fakes.catalogPages);
    EXPECT_EQ(state.errorText(), "нет сети");
    state.refresh();
    EXPECT_EQ(fakes.catalogAsks.last().page, 1);
}

TEST_F(TitleListsTest, TvTopListStopsAtOneHundredAndDropsBadIds) {
    TvTopListScreenState state;
    state.setProperty("title", QStringLiteral("Топ"));
    state.start();
    EXPECT_EQ(fakes.topAsks[0].limit, 24);
    EXPECT_FALSE(fakes.topAsks[0].originFilter.has_value());
    Json first = topPage(1, 24, Json());
    first["items"].push_back(Json{{"id", 0}});
    first["items"].push_back("junk");
    ListServices::answer(fakes.topPages, first);
    EXPECT_EQ(state.titles().size(), 24);
    for (int page = 2; page <= 5; ++page) {
        ASSERT_TRUE(state.hasMore()) << page;
        state.showMore();
        ListServices::answer(fakes.topPages, topPage(1 + 24 * (page - 1), 24, Json()));
    }
    EXPECT_EQ(state.titles().size(), 100) << "the fifth page adds only 4";
    EXPECT_FALSE(state.hasMore());
}

TEST_F(TitleListsTest, TvOpeningFallbacks) {
    TvCategoryAnimeListScreenState category;
    category.start();
    ListServices::answer(fakes.catalogPages, run(1, 3));
    Task<void> a = category.openTitle(category.titles()[0]);
    fakes.lookup->complete(std::nullopt);
    runTask(a);
    ASSERT_EQ(fakes.opened.size(), 1) << "the category list opens its own record";
    EXPECT_EQ(fakes.opened[0].anime.id(), 1);
    Task<void> b = category.openTitle(category.titles()[1]);
    fakes.lookup->completeError(std::make_exception_ptr(MessageException("x")));
    runTask(b);
    EXPECT_EQ(fakes.opened.size(), 1) << "a failed lookup opens nothing";

    TvTopListScreenState top;
    top.start();
    ListServices::answer(fakes.topPages, topPage(1, 3, Json()));
    Task<void> c = top.openTitle(top.titles()[0]);
    fakes.lookup->complete(std::nullopt);
    runTask(c);
    EXPECT_EQ(fakes.opened.size(), 1) << "the top list opens nothing";
}

// ---- next pages, "Показать ещё" and leaving mid-load ---------------------------

class CategoryListNextPageTest : public TitleListsTest {
protected:
    test::FakeClock clock;
};

TEST_F(CategoryListNextPageTest, FailedPageBacksOffBeforeScrollingAsksAgain) {
    CategoryAnimeListScreenState state;
    state.setCategoryId(17);
    state.onScroll(1000, 1000);
    state.start();
    state.onScroll(1000, 1000);
    EXPECT_EQ(fakes.categoryAsks.size(), 1) << "nothing while the first page loads";
    ListServices::answer(fakes.categoryPages, run(1, 20));
    state.onScroll(1000, 1000);
    ASSERT_EQ(fakes.categoryAsks.size(), 2);
    ListServices::fail(fakes.categoryPages);
    for (int i = 0; i < 5; ++i) state.onScroll(1000, 1000);
    EXPECT_EQ(fakes.categoryAsks.size(), 2) << "no request per scroll event";
    clock.advance(CategoryAnimeListScreenState::kNextPageRetryPause);
    state.onScroll(1000, 1000);
    ASSERT_EQ(fakes.categoryAsks.size(), 3);
    EXPECT_EQ(fakes.categoryAsks.last().page, 2) << "the same page again";
    ListServices::answer(fakes.categoryPages, run(21, 20));
    state.onScroll(1000, 1000);
    EXPECT_EQ(fakes.categoryAsks.size(), 4) << "a success ends the pause";
}

TEST_F(CategoryListNextPageTest, LeavingWhileAPageLoadsChangesNothing) {
    CategoryAnimeListScreenState state;
    state.start();
    ListServices::answer(fakes.categoryPages, run(1, 20));
    state.onScroll(1000, 1000);
    state.dispose();
    ListServices::answer(fakes.categoryPages, run(21, 20));
    EXPECT_EQ(state.titles().size(), 20);
    EXPECT_EQ(state.page(), 1);
}

class TvCategoryListTest : public TitleListsTest {};
class TvTop100Test : public TitleListsTest {};

TEST_F(TvCategoryListTest, ShowMoreTwiceLoadsOnePage) {
    TvCategoryAnimeListScreenState state;
    state.start();
    ListServices::answer(fakes.catalogPages, run(1, 24));
    state.showMore();
    state.showMore();
    EXPECT_EQ(fakes.catalogAsks.size(), 2);
    ListServices::answer(fakes.catalogPages, QList<AnimeDetails>{});
    EXPECT_FALSE(state.hasMore()) << "an empty next page hides the button";

    // A first page of 23 hides it at once; an empty category lists nothing.
    state.refresh();
    ListServices::answer(fakes.catalogPages, run(1, 23));
    EXPECT_FALSE(state.hasMore());
    state.refresh();
    ListServices::answer(fakes.catalogPages, QList<AnimeDetails>{});
    EXPECT_TRUE(state.titles().isEmpty());
    EXPECT_TRUE(state.errorText().isEmpty());
}

TEST_F(TvCategoryListTest, FailedNextPageKeepsTitlesAndPage) {
    TvCategoryAnimeListScreenState state;
    state.start();
    ListServices::answer(fakes.catalogPages, run(1, 24));
    state.showMore();
    ListServices::fail(fakes.catalogPages);
    EXPECT_EQ(state.titles().size(), 24);
    EXPECT_EQ(state.page(), 1);
    state.showMore();
    EXPECT_EQ(fakes.catalogAsks.last().page, 2);
}

TEST_F(TvTop100Test, PressedTwiceAndLeftMidLoad) {
    TvTopListScreenState state;
    state.setProperty("title", QStringLiteral("Топ"));
    state.setProperty("listType", 2);
    state.setProperty("listData", QStringLiteral("rating"));
    state.start();
    EXPECT_EQ(fakes.topAsks[0].listType, 2);
    EXPECT_EQ(fakes.topAsks[0].listData, "rating");
    ListServices::answer(fakes.topPages, topPage(1, 24, Json()));
    state.showMore();
    state.showMore();
    EXPECT_EQ(fakes.topAsks.size(), 2);
    state.dispose();
    ListServices::answer(fakes.topPages, topPage(25, 24, Json()));
    EXPECT_EQ(state.titles().size(), 24) << "a gone screen keeps nothing of the late reply";
}

TEST_F(TvTop100Test, EmptyListIsAnEmptyGrid) {
    TvTopListScreenState state;
    state.start();
    ListServices::answer(fakes.topPages, Json{{"status", "success"}});
    EXPECT_TRUE(state.titles().isEmpty());
    EXPECT_FALSE(state.hasMore());
    EXPECT_TRUE(state.errorText().isEmpty());
}

}  // namespace
}  // namespace quorvinel::home
