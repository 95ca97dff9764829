#include "core/api/api_failure_texts.h"
#include "core/apiclient/api_exception.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "tv/home/tv_catalog_area.h"
#include "tv/home/tv_catalog_query.h"
#include "tv/home/tv_home_screen_state.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;

QList<AnimeDetails> titles(int count, int firstId = 1001) {
    QList<AnimeDetails> out;
    for (int i = 0; i < count; ++i)
        out << AnimeDetails::fromSitePost(Json{{"id", firstId + i}, {"title", "Тайтл " + std::to_string(i)}});
    return out;
}

TEST(TvCatalogQueryTest, RequestMapsOfTheSectionsSearchAndFilter) {
    TvCatalogFilter filtered;
    filtered.excludedCategoryIds = {12, 277, 4};
    filtered.themeCategoryIds = {31};
    filtered.genreCategoryIds = {7, 8};
    filtered.yearFrom = 1999.6;
    filtered.yearTo = 2010.4;
    filtered.ratingFrom = 6.5;
    filtered.sortField = QStringLiteral("rating");
    filtered.sortOrder = QStringLiteral("ASC");
    TvCatalogFilter chinaExcluded;
    chinaExcluded.excludedCategoryIds = {277, 5};
    const struct {
        const char* why;
        TvAnimeHomeSection section;
        QString query;
        TvCatalogFilter filter;
        bool mix;
        int page;
        const char* expected;
    } rows[] = {
        {"home adds China to the exclusions", TvAnimeHomeSection::Home, "", {}, false, 1,
         R"({"method":"searchAnimeCatalog","start":0,"limit":24,"sort":"date","order":"DESC","category":"4","exclude_category_ids":[277]})"},
        {"home mixed with China", TvAnimeHomeSection::Home, "", {}, true, 2,
         R"({"method":"searchAnimeCatalog","start":24,"limit":24,"sort":"date","order":"DESC","category":"4","include_china_on_home":1})"},
        {"China never excludes itself", TvAnimeHomeSection::China, "", chinaExcluded, false, 1,
         R"({"method":"searchAnimeCatalog","start":0,"limit":24,"sort":"date","order":"DESC","category":"277","exclude_category_ids":[5]})"},
        {"search and every filter, years rounded", TvAnimeHomeSection::Home, "Наруто", filtered, false, 3,
         R"({"method":"searchAnimeCatalog","start":48,"limit":24,"sort":"rating","order":"ASC","category":"4","exclude_category_ids":[12,277,4],"theme_category_ids":[31],"genre_category_ids":[7,8],"year_from":2000,"year_to":2010,"rating_from":6.5,"rating_to":10.0,"query":"Наруто"})"},
    };
    for (const auto& row : rows) {
        TvCatalogState state{row.section, row.query, row.filter, row.mix};
        EXPECT_EQ(animeCatalogPageRequest(state.pageQuery(row.page)).dump(), Json::parse(row.expected).dump())
            << row.why;
    }
}

TEST(TvCatalogQueryTest, ActiveFilterGroupsAndHomeMode) {
    auto with = [](auto change) {
        TvCatalogFilter f;
        change(f);
        return f;
    };
    const struct {
        const char* why;
        TvCatalogFilter filter;
        int count;
    } rows[] = {
        {"the defaults", {}, 0},
        {"years that round to the defaults", with([](auto& f) { f.yearFrom = 1950.4; f.yearTo = 2025.6; }), 0},
        {"a year moved", with([](auto& f) { f.yearTo = 2025.4; }), 1},
        {"a rating end within 0.001", with([](auto& f) { f.ratingTo = 9.9995; }), 0},
        {"a rating end of 9.99", with([](auto& f) { f.ratingTo = 9.99; }), 1},
        {"ascending order alone", with([](auto& f) { f.sortOrder = "ASC"; }), 1},
        {"three groups", with([](auto& f) { f.excludedCategoryIds = {1}; f.themeCategoryIds = {2}; f.sortField = "rating"; }), 3},
        {"all six", with([](auto& f) {
             f.excludedCategoryIds = {1}; f.themeCategoryIds = {2}; f.genreCategoryIds = {3};
             f.yearFrom = 2000; f.ratingFrom = 5; f.sortField = "rating";
         }), 6},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.filter.activeCount(), row.count) << row.why;
        EXPECT_EQ((TvCatalogState{TvAnimeHomeSection::Home, "", row.filter, false}.isHomeMode()), row.count == 0)
            << row.why;
    }
    EXPECT_FALSE((TvCatalogState{TvAnimeHomeSection::China, "", {}, false}.isHomeMode()));
    EXPECT_FALSE((TvCatalogState{TvAnimeHomeSection::Home, "x", {}, false}.isHomeMode()));
}

// Pages answered by the test, in the order they were asked for.
struct PagedFake {
    struct Call {
        int page;
        Completer<QList<AnimeDetails>> reply;
    };
    std::deque<Call> calls;
    TvCatalogArea::LoadPage loader() {
        return [this](int page) -> Task<QList<AnimeDetails>> {
            calls.push_back({page, {}});
            const Task<QList<AnimeDetails>> task = calls.back().reply.task();
            co_return co_await task;
        };
    }
    void answer(size_t i, QList<AnimeDetails> page) { calls.at(i).reply.complete(std::move(page)); }
    void failAt(size_t i, std::exception_ptr error) { calls.at(i).reply.completeError(error); }
};

class TvCatalogAreaTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    test::TempAppData appData;
    PagedFake fake;
    bool home = false;
    TvCatalogArea area{fake.loader(), [this] { return home; }};
};

TEST_F(TvCatalogAreaTest, AStaleReloadStoresNothingNotEvenItsFlags) {
    (void)area.reload(QStringLiteral("Идёт поиск…"), true);
    (void)area.reload(QStringLiteral("Идёт поиск…"), true);
    ASSERT_EQ(fake.calls.size(), 2u);
    fake.answer(1, titles(3, 2001));
    EXPECT_FALSE(area.loading());
    EXPECT_FALSE(area.statusText());
    fake.answer(0, titles(24));
    EXPECT_EQ(area.items().size(), 3) << "only the second search's answer stays";
    EXPECT_EQ(area.items().first().id(), 2001);
    EXPECT_FALSE(area.loading()) << "the first call did not touch the flags";
    EXPECT_FALSE(area.hasMore());

    // Home mode asks nothing and clears.
    home = true;
    (void)area.reload(QStringLiteral("Сбрасываем поиск…"));
    EXPECT_EQ(fake.calls.size(), 2u);
    EXPECT_TRUE(area.items().isEmpty());
    EXPECT_FALSE(area.loading());
    EXPECT_FALSE(area.hasMore());
    EXPECT_FALSE(area.statusText()) << "home mode never shows the overlay";
}

TEST_F(TvCatalogAreaTest, LoadMoreRefusalsFailureAndTheLastFullPage) {
    (void)area.loadMore();
    EXPECT_TRUE(fake.calls.empty()) << "refused while the first page loads";
    (void)area.reload();
    fake.answer(0, titles(24));
    EXPECT_TRUE(area.hasMore()) << "a full page offers more";

    (void)area.loadMore();
    (void)area.loadMore();
    ASSERT_EQ(fake.calls.size(), 2u) << "one load-more at a time";
    EXPECT_EQ(fake.calls.at(1).page, 2);
    QStringList failures;
    QObject::connect(&area, &TvCatalogArea::loadMoreFailed, [&](const QString& text) { failures << text; });
    fake.failAt(1, std::make_exception_ptr(ApiException("SocketException: Connection refused")));
    EXPECT_EQ(area.items().size(), 24) << "the titles stay";
    EXPECT_TRUE(area.hasMore()) << "the button stays for another try";
    EXPECT_FALSE(area.loadingMore());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures.first().contains("SocketException")) << failures.first().toStdString();

    (void)area.loadMore();
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls.at(2).page, 2) << "the failed page is asked again";
    fake.answer(2, {});
    EXPECT_EQ(area.items().size(), 24);
    EXPECT_FALSE(area.hasMore()) << "an empty page hides the button";
    EXPECT_EQ(area.page(), 2);

    // A reload drops a pending load-more's answer.
    (void)area.reload();
    fake.answer(3, titles(24, 3001));
    (void)area.loadMore();
    (void)area.reload();
    fake.answer(4, titles(5, 4001));
    fake.answer(5, titles(2, 5001));
    EXPECT_EQ(area.items().size(), 2);
    EXPECT_EQ(area.items().first().id(), 5001);
}

TEST_F(TvCatalogAreaTest, AFailedFirstPageShowsAUserSentence) {
    (void)area.reload();
    fake.failAt(0, std::make_exception_ptr(std::runtime_error("FormatException: Unexpected character (at offset 0)")));
    ASSERT_TRUE(area.errorText());
    EXPECT_FALSE(area.errorText()->contains("FormatException")) << area.errorText()->toStdString();
    EXPECT_TRUE(area.items().isEmpty());
    EXPECT_FALSE(area.hasMore());
    EXPECT_FALSE(area.loading());
}

class TvHomeCatalogSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        TvHomeServices services;
        services.loadCatalogPage = [this](AnimeCatalogQuery query) -> Task<QList<AnimeDetails>> {
            requests.push_back(animeCatalogPageRequest(query));
            co_return titles(pageSize);
        };
        services.loadRecentlyViewed = [](int) -> Task<std::vector<RecentlyViewedEntry>> { co_return std::vector<RecentlyViewedEntry>(); };
        services.loadCategoryNames = []() -> Task<QHash<qint64, QString>> { co_return QHash<qint64, QString>(); };
        TvHomeServices::setForTesting(services);
        state = std::make_unique<TvHomeScreenState>();
        state->setFocusHandlerForTesting([this](const QString& name, double) {
            focus << name;
            return focusable.contains(name) || focusable.contains("*");
        });
        state->setShown(true);
        state->start();
    }
    void TearDown() override {
        state.reset();
        TvHomeServices::setForTesting(std::nullopt);
    }
    void showGrid(int count, int columns) {
        pageSize = count;
        test::runTask(state->selectSection(TvAnimeHomeSection::China, QStringLiteral("tvHomeChina")));
        state->reportGridColumns(columns);
        clock.advance(0ms);
        focus.clear();
    }

    test::TempAppData appData;
    test::FakeClock clock;
    int pageSize = 24;
    std::vector<Json> requests;
    QStringList focus;
    QStringList focusable{"*"};
    std::unique_ptr<TvHomeScreenState> state;
};

TEST_F(TvHomeCatalogSectionTest, GridArrowsByColumnsWithTheScrollTopFallback) {
    showGrid(14, 6);
    const struct {
        int from;
        int key;
        bool pastTop;
        bool handled;
        const char* to;
    } rows[] = {
        {7, Qt::Key_Down, false, true, "tvHomeCatalogItem13"},
        {8, Qt::Key_Down, false, false, nullptr},
        {8, Qt::Key_Down, true, true, "tvHomeScrollTop"},
        {5, Qt::Key_Right, false, false, nullptr},
        {5, Qt::Key_Right, true, true, "tvHomeScrollTop"},
        {13, Qt::Key_Right, true, true, "tvHomeScrollTop"},
        {4, Qt::Key_Right, false, true, "tvHomeCatalogItem5"},
        {4, Qt::Key_Up, false, false, nullptr},
        {10, Qt::Key_Up, false, true, "tvHomeCatalogItem4"},
        {6, Qt::Key_Left, false, false, nullptr},
        {7, Qt::Key_Left, false, true, "tvHomeCatalogItem6"},
        {-1, Qt::Key_Down, true, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " key " << row.key << " past " << row.pastTop);
        state->reportScrollOffset(row.pastTop ? 421 : 420);
        focus.clear();
        EXPECT_EQ(state->onGridKey(row.from, row.key), row.handled);
        EXPECT_EQ(focus, row.to ? QStringList{row.to} : QStringList{});
    }
}

TEST_F(TvHomeCatalogSectionTest, BeforeTheFirstLayoutTheGridCountsAsOneColumn) {
    pageSize = 5;
    test::runTask(state->selectSection(TvAnimeHomeSection::China, QStringLiteral("tvHomeChina")));
    state->reportGridColumns(4);
    EXPECT_EQ(state->gridColumns(), 1) << "the count is taken after the frame";
    focus.clear();
    EXPECT_TRUE(state->onGridKey(0, Qt::Key_Down));
    EXPECT_EQ(focus, QStringList{"tvHomeCatalogItem1"});
    clock.advance(0ms);
    EXPECT_EQ(state->gridColumns(), 4);
}

TEST_F(TvHomeCatalogSectionTest, RowKeysAndTheRepeatedButtonFocus) {
    showGrid(3, 6);
    EXPECT_FALSE(state->onRowKey("tvHomeCatalog", Qt::Key_Left)) << "left on Каталог goes on to the side menu";
    EXPECT_TRUE(state->onRowKey("tvHomeRefresh", Qt::Key_Right));
    clock.advance(500ms);
    EXPECT_TRUE(focus.isEmpty()) << "right on the last button keeps focus there";

    EXPECT_TRUE(state->onRowKey("tvHomeChina", Qt::Key_Right));
    EXPECT_TRUE(focus.isEmpty()) << "nothing before the frame";
    clock.advance(0ms);
    EXPECT_EQ(focus.count("tvHomeFilter"), 1);
    clock.advance(89ms);
    EXPECT_EQ(focus.count("tvHomeFilter"), 1);
    clock.advance(1ms);
    EXPECT_EQ(focus.count("tvHomeFilter"), 2) << "again at 90 ms";
    clock.advance(100ms);
    EXPECT_EQ(focus.count("tvHomeFilter"), 3) << "and at 190 ms";

    // Not shown: the moves do nothing.
    focus.clear();
    state->setShown(false);
    EXPECT_TRUE(state->onRowKey("tvHomeFilter", Qt::Key_Left));
    clock.advance(300ms);
    EXPECT_TRUE(focus.isEmpty());
    state->setShown(true);

    focus.clear();
    EXPECT_TRUE(state->onRowKey("tvHomeFilter", Qt::Key_Down));
    EXPECT_EQ(focus, QStringList{"tvHomeCatalogItem0"}) << "down into the grid outside home mode";

    // A tile not built yet is asked once more 170 ms later.
    focusable = {};
    focus.clear();
    state->focusCatalogItem(25);
    EXPECT_EQ(focus, QStringList{"tvHomeCatalogItem2"}) << "clamped to the list";
    clock.advance(169ms);
    EXPECT_EQ(focus.size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(focus.size(), 2);
}

TEST_F(TvHomeCatalogSectionTest, HomeModeAsksNothingAndDownWithNothingIsStillHandled) {
    EXPECT_TRUE(state->isHomeMode());
    EXPECT_TRUE(requests.empty()) << "home mode starts without a catalog request";
    EXPECT_FALSE(state->catalogLoading());
    EXPECT_TRUE(state->onRowKey("tvHomeCatalog", Qt::Key_Down));
    EXPECT_TRUE(focus.isEmpty());

    // The same section again only refocuses its button.
    test::runTask(state->selectSection(TvAnimeHomeSection::Home, QStringLiteral("tvHomeCatalog")));
    clock.advance(0ms);
    EXPECT_EQ(focus, QStringList{"tvHomeCatalog"});
    EXPECT_TRUE(requests.empty());

    // China: one request for 277, the overlay's text while it runs.
    test::runTask(state->selectSection(TvAnimeHomeSection::China, QStringLiteral("tvHomeChina")));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["category"], "277");
    EXPECT_FALSE(state->isHomeMode());
    EXPECT_EQ(state->filterLabel(), "Фильтр");
}

// The row's buttons pass the section's position, and QML reads it back: the
// app's positions, China at 4; an unused position is the home section.
TEST_F(TvHomeCatalogSectionTest, SectionsGoByTheirPositions) {
    EXPECT_EQ(state->property("catalogSection").toInt(), 0);
    EXPECT_EQ(state->property("chinaSection").toInt(), 4);
    const struct {
        int position;
        int section;
        const char* category;
    } rows[] = {
        {4, 4, "277"}, {2, 0, "4"}, {4, 4, "277"}, {1, 0, "4"}, {4, 4, "277"}, {5, 0, "4"}, {4, 4, "277"}, {-1, 0, "4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.position);
        requests.clear();
        state->selectSectionFrom(row.position, QStringLiteral("tvHomeCatalog"));
        clock.advance(0ms);
        EXPECT_EQ(state->property("section").toInt(), row.section);
        EXPECT_EQ(state->catalogPageQuery(1).categoryId, QString::fromUtf8(row.category));
    }
}

}  // namespace
}  // namespace quorvinel::tv
