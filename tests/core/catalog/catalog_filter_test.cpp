#include "core/catalog/catalog_filter.h"
#include "core/catalog/catalog_screen_values.h"

#include <gtest/gtest.h>

#include <QSet>

namespace quorvinel {
namespace {

using Kind = AnimeHomeSectionKind;

TEST(CatalogFilter, DefaultsAndTheTestsOnTheRecord) {
    AnimeCatalogFilter filter;
    EXPECT_FALSE(filter.hasYearRange());
    EXPECT_FALSE(filter.hasRatingRange());
    EXPECT_FALSE(filter.hasCustomSort());
    EXPECT_EQ(filter.sort, "date");
    EXPECT_EQ(filter.order, "DESC");

    struct Case {
        CatalogRange years, rating;
        const char* sort;
        const char* order;
        bool year, ratingRange, customSort;
    };
    const Case cases[] = {
        {{1950.4, 2025.6}, {0, 10}, "date", "DESC", false, false, false},
        {{1950.6, 2026}, {0, 10}, "date", "DESC", true, false, false},
        {{1951, 2026}, {0, 10}, "date", "DESC", true, false, false},
        {{1950, 2026}, {0, 9.9995}, "date", "DESC", false, false, false},
        {{1950, 2026}, {0, 9.99}, "date", "DESC", false, true, false},
        {{1950, 2026}, {0.0, 9.9}, "date", "DESC", false, true, false},
        {{1950, 2026}, {0.0015, 10}, "date", "DESC", false, true, false},
        {{1950, 2026}, {0, 10}, "date", "ASC", false, false, true},
        {{1950, 2026}, {0, 10}, "comm_num", "DESC", false, false, true},
        {{1950, 2026}, {0, 10}, "comm_num", "ASC", false, false, true},
    };
    for (const Case& c : cases) {
        filter.years = c.years;
        filter.rating = c.rating;
        filter.sort = c.sort;
        filter.order = c.order;
        EXPECT_EQ(filter.hasYearRange(), c.year) << c.years.start << ".." << c.years.end;
        EXPECT_EQ(filter.hasRatingRange(), c.ratingRange) << c.rating.start << ".." << c.rating.end;
        EXPECT_EQ(filter.hasCustomSort(), c.customSort) << c.sort << ' ' << c.order;
    }
    filter.excludedCategoryIds = {277, 5};
    filter.themeIds = {328};
    filter.genreIds = {19};
    filter.resetFilterFields();
    EXPECT_EQ(filter, AnimeCatalogFilter{});
}

TEST(CatalogFilter, OptionListsAreTheFixedTables) {
    EXPECT_EQ(catalogCategoryOptions().size(), 7);
    EXPECT_EQ(catalogThemeOptions().size(), 219);
    EXPECT_EQ(catalogSortOptions().size(), 4);
    EXPECT_EQ(catalogCategoryOptions().front(), (CatalogFilterOption{"17", "Сериалы"}));
    EXPECT_EQ(catalogThemeOptions().front(), (CatalogFilterOption{"328", "Чиби"}));
    EXPECT_EQ(catalogThemeOptions().back(), (CatalogFilterOption{"104", "Футбол"}));
    QSet<QString> ids;
    for (const auto* list : {&catalogCategoryOptions(), &catalogThemeOptions()}) {
        for (const CatalogFilterOption& option : *list) {
            EXPECT_NE(option.id, "277");
            EXPECT_TRUE(option.numericId());
            ids.insert(option.id);
        }
    }
    EXPECT_EQ(ids.size(), 7 + 219 - 1);  // 200 is both a category and a theme
    QStringList sorts;
    for (const CatalogFilterOption& option : catalogSortOptions()) sorts << option.id;
    EXPECT_EQ(sorts, QStringList({"date", "comm_num", "news_read", "titleseria_count"}));
    EXPECT_FALSE((CatalogFilterOption{"abc", "x"}).numericId());
    EXPECT_FALSE((CatalogFilterOption{"4,277", "x"}).numericId());
}

TEST(CatalogFilter, GenreOptionsPreferTheSiteNames) {
    const QList<CatalogFilterOption> builtIn = catalogGenreOptions({});
    EXPECT_EQ(builtIn.size(), 30);
    EXPECT_EQ(builtIn.front(), (CatalogFilterOption{"19", "Боевые искусства"}));
    EXPECT_EQ(builtIn.back(), (CatalogFilterOption{"310", "Исэкай"}));

    const QHash<qint64, QString> site{{19, "  Единоборства "}, {21, "   "}, {105, "Гурман"}, {107, "Сэйнэн"}, {999, "x"}};
    const QList<CatalogFilterOption> options = catalogGenreOptions(site);
    QStringList ids;
    for (const CatalogFilterOption& option : options) ids << option.id;
    EXPECT_EQ(options.size(), 31);  // 21 dropped, 105 and 107 added
    EXPECT_EQ(options.front(), (CatalogFilterOption{"19", "Единоборства"}));
    EXPECT_FALSE(ids.contains("21"));
    EXPECT_FALSE(ids.contains("999"));
    EXPECT_EQ(ids.mid(ids.size() - 3), QStringList({"105", "107", "310"}));
}

TEST(CatalogFilter, RailAndSheetSummaries) {
    const QList<CatalogFilterOption> themes = catalogThemeOptions();
    struct Case {
        CatalogIdSet ids;
        const char* rail;
        const char* sheet;
    };
    const Case cases[] = {
        {{}, "Не выбрано", "Не выбрано"},
        {{277, 9999}, "Не выбрано", "Не выбрано"},
        {{311}, "Виртуальный мир", "Виртуальный мир"},
        {{311, 328}, "Чиби, Виртуальный мир", "Виртуальный мир, Чиби"},
        // Четыре темы: the rail keeps list order, the sheet sorts by codes.
        {{318, 313, 328, 311}, "Чиби, Виртуальный мир +2", "Виртуальный мир, Война +2"},
        {{104, 269, 206}, "Comicfesta, Mmorpg +1", "Comicfesta, Mmorpg +1"},
        {{328, 311, 312, 313, 314}, "Чиби, Виртуальный мир +3", "Антивойна, Безумие +3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalog_screen::filterGroupSummary(c.ids, themes), QString(c.rail));
        EXPECT_EQ(anime_filter_sheet::groupSummary(c.ids, themes), QString(c.sheet));
    }
    // Options whose id does not parse never count.
    const QList<CatalogFilterOption> odd{{"abc", "Буквы"}, {"4,277", "Пара"}, {"5", "Герои"}};
    EXPECT_EQ(catalog_screen::filterGroupSummary({0, 4, 5}, odd), "Герои");
    EXPECT_EQ(anime_filter_sheet::groupSummary({0, 4, 277, 5}, odd), "Герои");
}

TEST(CatalogFilter, ActiveCountFollowsTheTab) {
    const AnimeHomeSectionTab home{Kind::Home}, announcements{Kind::Announcements}, preview{Kind::Preview},
        china{Kind::China}, category{Kind::Category, 17};
    AnimeCatalogFilter filter;
    EXPECT_EQ(catalog_screen::activeFilterCount(home, filter), 0);
    filter.excludedCategoryIds = {277};
    for (const auto& tab : {home, announcements, preview, china, category}) {
        EXPECT_EQ(catalog_screen::activeFilterCount(tab, filter), 0);
        EXPECT_FALSE(catalog_screen::hasActiveFilters(tab, filter));
    }
    filter.excludedCategoryIds = {84};
    EXPECT_EQ(catalog_screen::activeFilterCount(home, filter), 0);
    EXPECT_EQ(catalog_screen::activeFilterCount(announcements, filter), 0);
    EXPECT_EQ(catalog_screen::activeFilterCount(preview, filter), 1);
    EXPECT_EQ(catalog_screen::activeFilterCount(category, filter), 1);
    filter.excludedCategoryIds = {338};
    EXPECT_EQ(catalog_screen::activeFilterCount(home, filter), 0);
    EXPECT_EQ(catalog_screen::activeFilterCount(preview, filter), 0);
    EXPECT_EQ(catalog_screen::activeFilterCount(china, filter), 1);

    filter.excludedCategoryIds = {5};
    filter.themeIds = {328};
    filter.genreIds = {19};
    filter.years = {1960, 2026};
    filter.rating = {0, 9.9};
    filter.order = "ASC";
    EXPECT_EQ(catalog_screen::activeFilterCount(home, filter), 6);
    EXPECT_TRUE(catalog_screen::hasActiveFilters(home, filter));
}

}  // namespace
}  // namespace quorvinel
