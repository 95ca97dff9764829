// The content area's geometry and choices as tables: allowed and effective
// layouts, both card aspect-ratio functions at their boundaries, the grid's
// insets and tile widths, the grouped rows, the body selection, the empty
// state texts, the unique count and pill, the offline row count and dedupe.

#include "core/texts/translate.h"
#include "shell/home/catalog_content_layout.h"
#include "shell/home/catalog_content_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace quorvinel::home {
namespace {

HomeLayoutSizes sizesOf(AppFormFactor form, double width, double height, double ratio = 1) {
    HomeLayoutSizes sizes;
    sizes.formFactor = form;
    sizes.mediaSize = QSizeF(width, height);
    sizes.layoutWidth = width;
    sizes.effectivePixelRatio = ratio;
    return sizes;
}

AnimeDetails layoutTitle(qint64 id) {
    AnimeDetails::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Тайтл %1").arg(id);
    return AnimeDetails(fields);
}

TEST(CatalogContentLayoutTest, AllowedAndEffectiveLayoutsBySize) {
    struct Case {
        const char* name;
        HomeLayoutSizes sizes;
        QStringList allowed;
        const char* stored;
        const char* effective;
    };
    const Case cases[] = {
        {"phone portrait", sizesOf(AppFormFactor::Phone, 390, 844, 3), {"grid2", "grid3", "list"}, "grid6", "grid3"},
        {"phone landscape", sizesOf(AppFormFactor::Phone, 844, 390, 3), {"grid3", "grid4", "list"}, "grid2", "grid4"},
        {"wide desktop", sizesOf(AppFormFactor::Desktop, 1200, 800), {"grid6", "grid3", "grid4", "list", "description"},
         "grid2", "grid6"},
        {"wide desktop keeps list", sizesOf(AppFormFactor::Desktop, 1280, 820),
         {"grid6", "grid3", "grid4", "list", "description"}, "list", "list"},
        {"wide tablet", sizesOf(AppFormFactor::Tablet, 1200, 800), {"grid6", "grid3", "list"}, "description", "grid6"},
        {"tablet portrait", sizesOf(AppFormFactor::Tablet, 800, 1200), {"grid3"}, "grid2", "grid3"},
        {"desktop portrait", sizesOf(AppFormFactor::Desktop, 800, 1000), {"grid3", "grid4", "list", "description"},
         "description", "description"},
        {"desktop portrait grid6", sizesOf(AppFormFactor::Desktop, 800, 1000), {"grid3", "grid4", "list", "description"},
         "grid6", "grid4"},
        {"narrow tablet landscape", sizesOf(AppFormFactor::Tablet, 850, 600), {"grid3", "list"}, "grid4", "grid3"},
        {"narrow tablet landscape list", sizesOf(AppFormFactor::Tablet, 850, 600), {"grid3", "list"}, "description",
         "grid3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allowedLayoutModes(c.sizes), c.allowed);
        EXPECT_EQ(effectiveLayoutMode(QString::fromLatin1(c.stored), c.sizes), QString::fromLatin1(c.effective));
    }
    // A screen no longer shown is not the desktop of the size rules.
    HomeLayoutSizes hidden = sizesOf(AppFormFactor::Desktop, 1200, 800);
    hidden.shown = false;
    EXPECT_EQ(allowedLayoutModes(hidden), (QStringList{"grid6", "grid3", "list"}));
    // The last rule: the first mode of an odd list.
    EXPECT_EQ(effectiveLayoutMode("grid2", QStringList{"list", "description"}, false), "list");
}

TEST(CatalogContentLayoutTest, SizeTestsFromTheLayoutScope) {
    struct Case {
        const char* name;
        HomeLayoutSizes sizes;
        bool densePhone;
        bool compact;
        bool narrow;
    };
    HomeLayoutSizes dense = sizesOf(AppFormFactor::Phone, 420, 900, 2.05);
    HomeLayoutSizes sparse = sizesOf(AppFormFactor::Phone, 420, 900, 2.04);
    HomeLayoutSizes wideDense = sizesOf(AppFormFactor::Phone, 431, 900, 3);
    HomeLayoutSizes small = sizesOf(AppFormFactor::Phone, 349, 700, 1);
    const Case cases[] = {
        {"dense at 2.05", dense, true, true, false},
        {"not dense below 2.05", sparse, false, false, false},
        {"not dense above 430", wideDense, false, false, false},
        {"narrow and compact below 350", small, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sizes.densePhone(), c.densePhone);
        EXPECT_EQ(c.sizes.compact(), c.compact);
        EXPECT_EQ(c.sizes.narrow(), c.narrow);
    }
}

TEST(CatalogContentLayoutTest, CatalogCardAspectRatioAtItsBoundaries) {
    struct Case {
        const char* name;
        int columns;
        double width;
        bool compact;
        bool phoneLandscape;
        bool large;
        double expected;
    };
    const Case cases[] = {
        // Two columns: the large-title rules from 210.
        {"2 at 300: large titles", 2, 300, false, false, false, 300 / (450 + 68.988)},
        {"2 at 200: regular titles", 2, 200, false, false, false, 200 / (300 + 63.716)},
        {"2 at 209", 2, 209, false, false, false, 209 / (313.5 + 63.716)},
        {"2 at 210", 2, 210, false, false, false, 210 / (315 + 68.988)},
        {"2 below the width clamp", 2, 10, false, false, false, 0.52},
        // Three or four: the second line from 165.
        {"3 at 164", 3, 164, false, false, false, 0.56},
        {"3 at 165", 3, 165, false, false, false, 165 / (247.5 + 65.148)},
        {"3 at 165 on a large layout", 3, 165, false, false, true, 165 / (247.5 + 66.148)},
        // Six: tiny below 94, one title line below 165.
        {"6 at 93 compact", 6, 93, true, true, false, 93 / (139.5 + 29.664)},
        {"6 at 94 compact", 6, 94, true, true, false, 94 / (141 + 32.152)},
        {"6 at 93", 6, 93, false, false, false, 0.54},
        {"6 at 94", 6, 94, false, false, false, 0.54},
        {"6 at 164", 6, 164, false, false, false, 164 / (246 + 35.32)},
        {"6 at 165", 6, 165, false, false, false, 0.54},
        {"6 at NaN", 6, std::numeric_limits<double>::quiet_NaN(), false, false, false, 0.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(catalogGridCardAspectRatio(c.columns, c.width, c.compact, c.phoneLandscape, c.large), c.expected,
                    1e-9);
    }
}

TEST(CatalogContentLayoutTest, DesktopCardAspectRatioAtItsBoundaries) {
    struct Case {
        double width;
        int columns;
        double expected;
    };
    const Case cases[] = {
        {259, 4, 259 / (388.5 + 66)}, {260, 4, 260 / (390.0 + 68)}, {360, 4, 360 / (540.0 + 70)},
        {40, 3, 0.56},                {1000, 3, 0.6}, {149, 6, 149 / (223.5 + 46)},
        {150, 6, 150 / (225.0 + 44)}, {190, 6, 0.57},                {std::numeric_limits<double>::infinity(), 6, 0.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " at " << c.width);
        EXPECT_NEAR(desktopGridCardAspectRatio(c.columns, c.width), c.expected, 1e-9);
    }
}

TEST(CatalogContentLayoutTest, GridInsetsSpacingAndTiles) {
    struct Case {
        const char* name;
        const char* mode;
        double width;
        HomeLayoutSizes sizes;
        int columns;
        double side;
        double spacing;
        double tile;
        double aspect;
    };
    const HomeLayoutSizes desktop = sizesOf(AppFormFactor::Desktop, 1280, 820);
    const HomeLayoutSizes phone = sizesOf(AppFormFactor::Phone, 400, 860, 2);
    const HomeLayoutSizes dense = sizesOf(AppFormFactor::Phone, 400, 860, 3);
    const HomeLayoutSizes compact = sizesOf(AppFormFactor::Phone, 360, 760, 2);
    const HomeLayoutSizes tablet = sizesOf(AppFormFactor::Tablet, 700, 1000);
    const Case cases[] = {
        {"desktop grid6", "grid6", 1280, desktop, 6, 18, 7, (1280 - 36 - 35) / 6.0, 0.57},
        {"desktop grid3", "grid3", 1280, desktop, 3, 18, 6, (1280 - 36 - 12) / 3.0,
         desktopGridCardAspectRatio(3, (1280 - 36 - 12) / 3.0)},
        {"phone grid2", "grid2", 400, phone, 2, 10, 8, (400 - 20 - 8) / 2.0,
         catalogGridCardAspectRatio(2, 186, false, false, false)},
        {"dense phone grid2", "grid2", 400, dense, 2, 7, 6, (400 - 14 - 6) / 2.0,
         catalogGridCardAspectRatio(2, 190, true, false, false)},
        {"compact grid3", "grid3", 360, compact, 3, 8, 6, (360 - 16 - 12) / 3.0,
         catalogGridCardAspectRatio(3, 332 / 3.0, true, false, false)},
        {"phone grid6", "grid6", 400, phone, 6, 10, 4, (400 - 20 - 20) / 6.0, 0.54},
        {"tablet portrait grid3 raised", "grid3", 700, tablet, 3, 18, 6, (700 - 36 - 12) / 3.0,
         std::min(catalogGridCardAspectRatio(3, 652 / 3.0, false, false, true) + 0.01, 0.58)},
        {"nothing to lay out in", "grid2", 0, phone, 2, 10, 8, 1, catalogGridCardAspectRatio(2, 1, false, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionGridMetrics grid = sectionGridMetrics(QString::fromLatin1(c.mode), c.width, c.sizes);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_DOUBLE_EQ(grid.sideInset, c.side);
        EXPECT_DOUBLE_EQ(grid.spacing, c.spacing);
        EXPECT_NEAR(grid.tileWidth, c.tile, 1e-9);
        EXPECT_NEAR(grid.aspectRatio, c.aspect, 1e-9);
        EXPECT_DOUBLE_EQ(grid.bottomInset, 6);
    }
}

TEST(CatalogContentLayoutTest, GroupedRowsAndDescriptionInsets) {
    struct Case {
        const char* name;
        HomeLayoutSizes sizes;
        double card;
        double row;
        double descriptionInset;
    };
    const Case cases[] = {
        {"wide", sizesOf(AppFormFactor::Desktop, 1280, 820), 158, 1.5 * 158 + 50, 18},
        {"landscape phone", sizesOf(AppFormFactor::Phone, 700, 360), 132, 1.5 * 132 + 50, 8},
        {"phone at 380", sizesOf(AppFormFactor::Phone, 380, 800), 132, 1.5 * 132 + 50, 8},
        {"small phone", sizesOf(AppFormFactor::Phone, 379, 800), 118, 1.5 * 118 + 44, 8},
        {"narrow desktop", sizesOf(AppFormFactor::Desktop, 899, 1000), 132, 1.5 * 132 + 50, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(groupedSearchCardWidth(c.sizes), c.card);
        EXPECT_DOUBLE_EQ(groupedSearchRowHeight(groupedSearchCardWidth(c.sizes)), c.row);
        EXPECT_DOUBLE_EQ(descriptionSideInset(c.sizes), c.descriptionInset);
    }
}

TEST(CatalogContentLayoutTest, ContinueWatchingSitsInTheHeaderOrBehindTheTopBarButton) {
    const ContinueWatchingHeaderInputs base{true, true, true, true, false, false};
    const auto with = [&](auto change) {
        ContinueWatchingHeaderInputs in = base;
        change(in);
        return in;
    };
    struct Case {
        const char* name;
        ContinueWatchingHeaderInputs in;
        HomeLayoutSizes sizes;
        bool header;
        bool topBar;
    };
    const HomeLayoutSizes desktop = sizesOf(AppFormFactor::Desktop, 1400, 900);
    const Case cases[] = {
        {"desktop, any catalog tab", base, desktop, true, false},
        {"portrait phone", base, sizesOf(AppFormFactor::Phone, 400, 800), true, false},
        {"phone landscape: the bar's button", base, sizesOf(AppFormFactor::Phone, 800, 400), false, true},
        {"tablet: the bar's button", base, sizesOf(AppFormFactor::Tablet, 1000, 700), false, true},
        {"the feed tab", with([](auto& in) { in.feedTab = true; }), desktop, false, false},
        {"offline", with([](auto& in) { in.online = false; }), desktop, false, false},
        {"switch off", with([](auto& in) { in.switchOn = false; }), desktop, false, false},
        {"not enabled", with([](auto& in) { in.enabled = false; }), desktop, false, false},
        {"nothing to continue", with([](auto& in) { in.hasContent = false; }), desktop, false, false},
        {"keyboard on a large layout", with([](auto& in) { in.keyboardShown = true; }), desktop, false, false},
        {"keyboard on a portrait phone", with([](auto& in) { in.keyboardShown = true; }),
         sizesOf(AppFormFactor::Phone, 400, 800), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(continueWatchingInHeader(c.in, c.sizes), c.header);
        EXPECT_EQ(continueWatchingInTopBar(c.in, c.sizes), c.topBar);
    }
}

TEST(CatalogContentRulesTest, BodySelectionRulesAToE) {
    struct Case {
        const char* name;
        ContentBodyInputs in;
        ContentBody body;
    };
    const auto in = [](bool offline, bool loading, bool search, bool sections, bool items, const char* mode) {
        return ContentBodyInputs{offline, loading, search, sections, items, QString::fromLatin1(mode)};
    };
    const Case cases[] = {
        {"offline beats everything", in(true, true, true, true, true, "grid2"), ContentBody::OfflineLibrary},
        {"a: first page loading", in(false, true, false, false, false, "grid2"), ContentBody::Progress},
        {"a: search loading", in(false, true, true, false, true, "grid2"), ContentBody::Progress},
        {"loading with titles shown", in(false, true, false, false, true, "grid2"), ContentBody::Grid},
        {"b: grouped results", in(false, false, true, true, true, "grid2"), ContentBody::GroupedResults},
        {"c: grid", in(false, false, false, false, true, "grid6"), ContentBody::Grid},
        {"c: list", in(false, false, false, false, true, "list"), ContentBody::List},
        {"c: descriptions", in(false, false, false, false, true, "description"), ContentBody::Descriptions},
        {"d: nothing shown", in(false, false, false, false, false, "grid2"), ContentBody::EmptyPanel},
        {"e: search found nothing", in(false, false, true, false, false, "grid2"), ContentBody::SearchEmptyPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectContentBody(c.in), c.body);
    }
}

TEST(CatalogContentRulesTest, SectionLoadErrorOnlyWithoutSearchFiltersAndOnCatalogTabs) {
    const AnimeHomeSectionTab home;
    const AnimeHomeSectionTab news{AnimeHomeSectionKind::News, 0};
    const AnimeHomeSectionTab feed{AnimeHomeSectionKind::UserFeed, 0};
    EXPECT_TRUE(showsSectionLoadError(false, home, false, false, true, true));
    EXPECT_TRUE(showsSectionLoadError(false, home, false, false, false, false));
    EXPECT_FALSE(showsSectionLoadError(false, home, false, false, false, true));
    EXPECT_FALSE(showsSectionLoadError(true, home, false, false, true, false)) << "offline";
    EXPECT_FALSE(showsSectionLoadError(false, home, true, false, true, false)) << "searching";
    EXPECT_FALSE(showsSectionLoadError(false, home, false, true, true, false)) << "filters";
    EXPECT_FALSE(showsSectionLoadError(false, news, false, false, true, false));
    EXPECT_FALSE(showsSectionLoadError(false, feed, false, false, true, false));
}

TEST(CatalogContentRulesTest, EmptyStateTextsWithTheirQuoteMarks) {
    setAppLanguageSource([] { return QStringLiteral("ru"); });
    const AnimeHomeSectionTab home;
    const AnimeHomeSectionTab feed{AnimeHomeSectionKind::UserFeed, 0};
    const AnimeHomeSectionTab category{AnimeHomeSectionKind::Category, 17};
    const QHash<qint64, QString> names{{17, QStringLiteral("Сериалы")}};
    struct Case {
        const char* name;
        const char* query;
        bool filters;
        AnimeHomeSectionTab tab;
        const char* title;
        const char* hint;
    };
    const Case cases[] = {
        {"search and filters", "Наруто", true, home,
         "По запросу \"Наруто\" ничего не найдено в Онгоингах, Сериалах, Овах, Фильмах, Предпоказе и Китае с текущими фильтрами",
         "Попробуйте изменить запрос, очистить фильтры или обновить раздел."},
        {"search", "Наруто", false, feed,
         "Ничего не найдено по запросу \"Наруто\" в Онгоингах, Сериалах, Овах, Фильмах, Предпоказе и Китае",
         "Попробуйте изменить запрос или обновить раздел."},
        {"filters", "", true, home, "Во вкладке \"Главная\" ничего не найдено по текущим фильтрам",
         "Попробуйте изменить фильтры или обновить раздел."},
        {"home", "", false, home, "Во вкладке \"Главная\" пока ничего не найдено",
         "Попробуйте обновить раздел или выбрать другую вкладку."},
        {"category", "", false, category, "Во вкладке \"Сериалы\" пока ничего не найдено",
         "Попробуйте обновить раздел или выбрать другую вкладку."},
        {"feed", "", false, feed, "В ленте пользователей пока нет публикаций",
         "Попробуйте обновить раздел или выбрать другую вкладку."},
        // The filters come before the feed's own title.
        {"feed with filters", "", true, feed, "Во вкладке \"Лента\" ничего не найдено по текущим фильтрам",
         "Попробуйте изменить фильтры или обновить раздел."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(emptyStateTitle(QString::fromUtf8(c.query), c.filters, c.tab, names), QString::fromUtf8(c.title));
        EXPECT_EQ(emptyStateHint(QString::fromUtf8(c.query), c.filters), QString::fromUtf8(c.hint));
    }
    // English: the template is translated with the query kept.
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(translateText(emptyStateTitle("Naruto", false, home, names)),
              "Nothing found for \"Naruto\" in Ongoing, Series, OVA, Movies, Preview and China");
    setAppLanguageSource({});
}

TEST(CatalogContentRulesTest, PanelsOfRulesDAndE) {
    setAppLanguageSource([] { return QStringLiteral("ru"); });
    ContentPanelInputs in;
    in.errorText = QStringLiteral("SocketException: reset");
    in.sectionLoadErrorTitle = QStringLiteral("Не удалось загрузить Главную");
    in.emptyTitle = QStringLiteral("Во вкладке \"Главная\" пока ничего не найдено");
    in.emptyHint = QStringLiteral("Попробуйте обновить раздел или выбрать другую вкладку.");

    in.body = ContentBody::EmptyPanel;
    in.sectionLoadError = true;
    ContentPanel panel = contentPanel(in);
    EXPECT_EQ(panel.title, in.sectionLoadErrorTitle);
    EXPECT_EQ(panel.icon, "wifi_off");
    EXPECT_TRUE(panel.showTips);

    in.sectionLoadError = false;
    in.filtersActive = true;
    panel = contentPanel(in);
    EXPECT_EQ(panel.title, in.emptyTitle);
    EXPECT_EQ(panel.details, in.emptyHint);
    EXPECT_EQ(panel.icon, "search_off") << "filters active: never the load error";
    EXPECT_FALSE(panel.showTips);
    in.filtersActive = false;
    EXPECT_EQ(contentPanel(in).icon, "inbox");

    in.body = ContentBody::SearchEmptyPanel;
    in.hasError = true;
    panel = contentPanel(in);
    EXPECT_EQ(panel.title, "Не удалось выполнить поиск");
    EXPECT_TRUE(panel.showTips);
    in.hasError = false;
    panel = contentPanel(in);
    EXPECT_EQ(panel.icon, "search_off");
    EXPECT_FALSE(panel.showTips);
    setAppLanguageSource({});
}

TEST(CatalogContentRulesTest, GroupedCountsPillsRowsAndDedupe) {
    CatalogSearchSection ongoing{QStringLiteral("Онгоинги"), false, {layoutTitle(1), layoutTitle(2)}};
    CatalogSearchSection series{QStringLiteral("Сериалы"), true, {layoutTitle(2), layoutTitle(3), layoutTitle(3)}};
    CatalogSearchSection empty{QStringLiteral("Овы"), false, {}};
    const QList<CatalogSearchSection> sections{ongoing, empty, series};
    EXPECT_EQ(nonEmptySearchSections(sections).size(), 2);
    EXPECT_EQ(uniqueTitleCount(sections), 3) << "a title in two sections counts once";
    EXPECT_EQ(sectionCountPill(ongoing), "2");
    EXPECT_EQ(sectionCountPill(series), "3+");

    struct Row {
        qsizetype groups;
        int rows;
    };
    for (const Row r : {Row{0, 0}, Row{1, 0}, Row{4, 0}, Row{5, 1}, Row{9, 2}}) {
        EXPECT_EQ(offlineGroupRowCount(r.groups), r.rows) << r.groups;
    }

    QList<qint64> ids;
    for (const AnimeDetails& item : dedupeAnimeById({layoutTitle(3), layoutTitle(1), layoutTitle(3), layoutTitle(2), layoutTitle(1)})) ids << item.id();
    EXPECT_EQ(ids, (QList<qint64>{3, 1, 2}));
}


TEST(SectionTabBarMetricsTest, TheFirstRowOfTheSizeTableThatApplies) {
    struct Case {
        const char* name;
        HomeLayoutSizes sizes;
        double height, padding, font, minChip, layoutButton;
    };
    const Case cases[] = {
        {"desktop wide", sizesOf(AppFormFactor::Desktop, 1280, 820), 34, 18, 12.8, 44, 48},
        {"tablet portrait", sizesOf(AppFormFactor::Tablet, 800, 1280), 34, 18, 12.8, 44, 48},
        {"dense phone", sizesOf(AppFormFactor::Phone, 390, 844, 3), 30, 9, 11, 36, 34},
        {"dense narrow phone", sizesOf(AppFormFactor::Phone, 340, 700, 3), 28, 7, 11, 36, 34},
        {"phone landscape", sizesOf(AppFormFactor::Phone, 844, 390, 2), 28, 8, 11.5, 40, 34},
        {"narrow phone", sizesOf(AppFormFactor::Phone, 340, 700, 2), 32, 10, 11.5, 38, 38},
        {"phone portrait", sizesOf(AppFormFactor::Phone, 400, 800, 2), 36, 16, 12.5, 40, 40},
        {"small phone portrait", sizesOf(AppFormFactor::Phone, 370, 800, 2), 36, 12, 12.5, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionTabBarMetrics m = sectionTabBarMetrics(c.sizes);
        EXPECT_EQ(m.barHeight, c.height);
        EXPECT_EQ(m.sidePadding, c.padding);
        EXPECT_EQ(m.fontSize, c.font);
        EXPECT_EQ(m.minChipWidth, c.minChip);
        EXPECT_EQ(m.layoutButtonHeight, c.layoutButton);
    }
    // Narrow and in landscape: the landscape row with the narrow padding and chip.
    HomeLayoutSizes both = sizesOf(AppFormFactor::Phone, 340, 300, 2);
    EXPECT_EQ(sectionTabBarMetrics(both).sidePadding, 10);
    EXPECT_EQ(sectionTabBarMetrics(both).minChipWidth, 38);
    EXPECT_EQ(sectionTabBarMetrics(both).barHeight, 28);
}

TEST(SectionTabBarMetricsTest, ChipAndIndicatorWidths) {
    const SectionTabBarMetrics regular = sectionTabBarMetrics(sizesOf(AppFormFactor::Phone, 400, 800, 2));
    const SectionTabBarMetrics dense = sectionTabBarMetrics(sizesOf(AppFormFactor::Phone, 390, 844, 3));
    const SectionTabBarMetrics large = sectionTabBarMetrics(sizesOf(AppFormFactor::Desktop, 1280, 820));
    EXPECT_EQ(sectionChipIndicatorWidth(80, regular), 74);
    EXPECT_EQ(sectionChipIndicatorWidth(80, dense), 76);
    EXPECT_EQ(sectionChipIndicatorWidth(38, regular), 34) << "never below 34";
    EXPECT_EQ(sectionChipIndicatorWidth(38, large), 36);
    EXPECT_EQ(sectionChipIndicatorWidth(32, dense), 30);
    EXPECT_EQ(sectionChipIndicatorWidth(20, regular), 20) << "narrower label and icon: exactly their width";
    EXPECT_EQ(sectionChipWidth(0, large), 44) << "the minimum";
    EXPECT_EQ(sectionChipWidth(60, regular), 60 + 14 + kSectionChipIconGap + 2 * kSectionChipSidePadding + 6);
    EXPECT_EQ(sectionChipWidth(60, dense), 60 + 12.5 + kSectionChipIconGap + 2 * kSectionChipSidePadding + 4);
}

// The open rail docks beside the column only while 600 are left for it.
TEST(SideRailDockingTest, DocksOnlyWhileTheColumnKeepsItsRoom) {
    const std::pair<double, bool> cases[] = {{0, false},    {554, false},   {794, false}, {943.9, false},
                                             {944, true},   {1012, true},   {1332, true},
                                             {std::numeric_limits<double>::quiet_NaN(), false},
                                             {std::numeric_limits<double>::infinity(), false}};
    for (const auto& [width, docks] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(sideRailDocksOpen(width), docks);
    }
}

}  // namespace
}  // namespace quorvinel::home
