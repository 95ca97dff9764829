#include "core/catalog/anime_top_list.h"
#include "core/catalog/catalog_requests.h"
#include "core/catalog/catalog_screen_values.h"
#include "core/json.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Kind = AnimeHomeSectionKind;

std::string sectionPage(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter, bool mix, int page = 1) {
    return dumpJson(searchAnimeCatalogRequest(catalog_screen::sectionCategory(tab), 20, page,
                                              catalog_screen::sectionSearchOptions(tab, filter, mix)));
}

TEST(CatalogRequestMaps, SectionPagesPerTabAndMixSwitch) {
    const AnimeCatalogFilter defaults;
    EXPECT_EQ(sectionPage({Kind::Home}, defaults, false),
              R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"4","exclude_category_ids":[277]})");
    EXPECT_EQ(sectionPage({Kind::Home}, defaults, true, 3),
              R"({"method":"searchAnimeCatalog","start":40,"limit":20,"sort":"date","order":"DESC","category":"4","include_china_on_home":1})");
    EXPECT_EQ(sectionPage({Kind::China}, defaults, true),
              R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"277"})");
    EXPECT_EQ(sectionPage({Kind::UserFeed}, defaults, false),
              R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC"})");

    AnimeCatalogFilter filter;
    filter.excludedCategoryIds = {84, 338, 277, 5};
    filter.themeIds = {328, 311};
    filter.genreIds = {19};
    filter.years = {1951, 2020.4};
    filter.rating = {0, 9.9};
    filter.sort = "comm_num";
    filter.order = "ASC";
    const std::string tail =
        R"("theme_category_ids":[328,311],"genre_category_ids":[19],"year_from":1951,"year_to":2020,"rating_from":0.0,"rating_to":9.9})";
    const std::string head = R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"comm_num","order":"ASC",)";
    struct Case {
        AnimeHomeSectionTab tab;
        bool mix;
        const char* middle;
    };
    const Case cases[] = {
        {{Kind::Home}, false, R"("category":"4","exclude_category_ids":[5,277],)"},
        {{Kind::Home}, true, R"("category":"4","exclude_category_ids":[5],"include_china_on_home":1,)"},
        {{Kind::China}, false, R"("category":"277","exclude_category_ids":[84,338,5],)"},
        {{Kind::China}, true, R"("category":"277","exclude_category_ids":[84,338,5],)"},
        {{Kind::Announcements}, false, R"("category":"84","exclude_category_ids":[338,5],)"},
        {{Kind::Announcements}, true, R"("category":"84","exclude_category_ids":[338,5],)"},
        {{Kind::Preview}, false, R"("category":"338","exclude_category_ids":[84,5],)"},
        {{Kind::Preview}, true, R"("category":"338","exclude_category_ids":[84,5],)"},
        {{Kind::Category, 17}, true, R"("category":"17","exclude_category_ids":[84,338,5],)"},
        {{Kind::Category, 0}, false, R"("category":"4","exclude_category_ids":[84,338,5,277],)"},
        {{Kind::News}, true, R"("exclude_category_ids":[84,338,5],)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sectionPage(c.tab, filter, c.mix), head + c.middle + tail) << int(c.tab.kind) << ' ' << c.mix;
    }
}

TEST(CatalogRequestMaps, ExclusionsAndBoundsAtTheirEdges) {
    struct Case {
        std::optional<QString> category;
        bool includeChina;
        QList<qint64> excluded;
        QList<qint64> sent;
    };
    const Case cases[] = {
        {"4", false, {}, {277}},
        {"4", true, {277, 5}, {5}},
        {"277", false, {277, 5}, {5}},
        {" 4 , 277 ", false, {277, 5}, {5}},
        {"4,277", true, {277}, {}},
        {"abc", false, {0, -3, 5, 5, 277}, {5, 277}},
        {std::nullopt, false, {9, 0, 9}, {9}},
        {"", false, {}, {}},
        {"17", false, {-1}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogRequestExcludedIds(c.category, c.includeChina, c.excluded), c.sent)
            << c.category.value_or("(none)").toStdString();
    }
    // Nothing left: the key stays out; blank texts send no category or query.
    CatalogSearchOptions options;
    options.excludedCategoryIds = {0, -3};
    options.query = "   ";
    options.ratingFrom = 0;
    options.ratingTo = 9.99;
    EXPECT_EQ(dumpJson(searchAnimeCatalogRequest(QString("  "), 12, 2, options)),
              R"({"method":"searchAnimeCatalog","start":12,"limit":12,"sort":"date","order":"DESC","rating_from":0.0,"rating_to":9.99})");
    options.query = " Наруто ";
    EXPECT_EQ(searchAnimeCatalogRequest(QString(" 17 "), 12, 1, options)["query"], "Наруто");
    EXPECT_EQ(searchAnimeCatalogRequest(QString(" 17 "), 12, 1, options)["category"], "17");

    AnimeCatalogFilter filter;
    filter.years = {1950.4, 2025.6};
    filter.rating = {0, 9.9995};
    EXPECT_EQ(catalog_screen::yearFrom(filter), std::nullopt);
    EXPECT_EQ(catalog_screen::ratingTo(filter), std::nullopt);
    filter.years = {1951, 2026};
    filter.rating = {0, 9.99};
    EXPECT_EQ(catalog_screen::yearFrom(filter), 1951);
    EXPECT_EQ(catalog_screen::yearTo(filter), 2026);
    EXPECT_EQ(catalog_screen::ratingFrom(filter), 0.0);
    EXPECT_EQ(catalog_screen::ratingTo(filter), 9.99);
}

TEST(CatalogRequestMaps, GroupedSearchAndTopList) {
    GroupedSearchOptions options;
    options.query = "  \t ";
    EXPECT_EQ(searchAnimeGroupedCatalogRequest(options), std::nullopt);
    options.query = " Ван ";
    EXPECT_EQ(dumpJson(*searchAnimeGroupedCatalogRequest(options)),
              R"({"method":"searchAnimeGroupedCatalog","query":"Ван","limit_per_section":12,"sort":"date","order":"DESC"})");
    options.themeIds = {328};
    options.genreIds = {19, 21};
    options.yearFrom = 2000;
    options.yearTo = 2010;
    options.ratingFrom = 5.5;
    options.ratingTo = 10.0;
    options.sort = "news_read";
    options.order = "ASC";
    EXPECT_EQ(dumpJson(*searchAnimeGroupedCatalogRequest(options)),
              R"({"method":"searchAnimeGroupedCatalog","query":"Ван","limit_per_section":12,"sort":"news_read","order":"ASC",)"
              R"("theme_category_ids":[328],"genre_category_ids":[19,21],"year_from":2000,"year_to":2010,"rating_from":5.5,"rating_to":10.0})");

    AnimeTopListRequest top;
    top.listData = "rating";
    top.listType = 2;
    top.title = "  ";
    top.year = " ";
    EXPECT_EQ(dumpJson(fetchAnimeTopListRequest(top)),
              R"({"method":"getAnimeTopList","list_type":"2","list_data":"rating","page":"1","limit":"30"})");
    top.title = " Топ 100 ";
    top.year = " 2024 ";
    top.originFilter = " japanese ";
    top.page = 3;
    top.limit = 24;
    EXPECT_EQ(dumpJson(fetchAnimeTopListRequest(top)),
              R"({"method":"getAnimeTopList","list_type":"2","list_data":"rating","title":"Топ 100","year":"2024",)"
              R"("origin_filter":"japanese","page":"3","limit":"24"})");
}

}  // namespace
}  // namespace quorvinel
