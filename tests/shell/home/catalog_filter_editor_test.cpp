// The filter as the rail and the filter sheet edit it: slider rounding, the
// two summaries, the rail's edits reloading nothing until its buttons, and
// the sheet's working copy handed back only on "Применить".

#include "shell/home/anime_filter_sheet_state.h"
#include "shell/home/catalog_filter_editor.h"
#include "shell/home/catalog_screen_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;
using namespace test_fakes;

TEST(CatalogFilterRounding, SlidersStoreWholeYearsAndOneDecimalRatings) {
    struct Case {
        double a, b;
        CatalogRange years, rating;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1950.4, 2025.6, {1950, 2026}, {10, 10}},
        {1961.5, 1999.2, {1962, 1999}, {10, 10}},
        {2026, 1950, {1950, 2026}, {10, 10}},  // dragged past each other
        {0.04, 9.94, {1950, 1950}, {0.0, 9.9}},
        {-3, 12, {1950, 1950}, {0, 10}},
        {nan, 7.25, {1950, 1950}, {0, 7.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        EXPECT_EQ(roundedYearRange(c.a, c.b), c.years);
        EXPECT_EQ(roundedRatingRange(c.a, c.b), c.rating);
    }
    AnimeCatalogFilter filter;
    filter.years = roundedYearRange(1950.4, 2025.6);
    filter.rating = roundedRatingRange(0, 9.94);
    EXPECT_FALSE(filter.hasYearRange());
    EXPECT_TRUE(filter.hasRatingRange());
}

TEST(CatalogFilterEditorTest, RailSummariesKeepListOrderTheSheetsSortByName) {
    AnimeCatalogFilter filter;
    filter.themeIds = {104, 328, 311, 318};  // Футбол, Чиби, Виртуальный мир, Космос
    filter.excludedCategoryIds = {277, 9999};
    CatalogFilterEditor rail(&filter, CatalogFilterEditor::SummaryOrder::ListOrder);
    EXPECT_EQ(rail.themesSummary(), QStringLiteral("Чиби, Виртуальный мир +2"));
    EXPECT_EQ(rail.excludedSummary(), QStringLiteral("Не выбрано")) << "ids outside the list";
    EXPECT_EQ(rail.genresSummary(), QStringLiteral("Не выбрано"));

    AnimeFilterSheetState sheet;
    AnimeCatalogFilter three;
    three.themeIds = {328, 311, 318};
    sheet.begin(three, {});
    EXPECT_EQ(sheet.themesSummary(), QStringLiteral("Виртуальный мир, Космос +1"));
}

TEST(CatalogFilterEditorTest, EditsAreCheckedAndToldOnce) {
    AnimeCatalogFilter filter;
    CatalogFilterEditor editor(&filter, CatalogFilterEditor::SummaryOrder::ListOrder);
    int edits = 0;
    editor.onEdited = [&] { ++edits; };
    editor.setSort(QString());
    editor.setOrder(QStringLiteral("sideways"));
    editor.setYears(1950.2, 2025.9);  // rounds to the defaults
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(filter, AnimeCatalogFilter{});
    editor.setSort(QStringLiteral("comm_num"));
    editor.setOrder(QStringLiteral("ASC"));
    editor.setRating(2.26, 8);
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(filter.sort, "comm_num");
    EXPECT_EQ(filter.order, "ASC");
    EXPECT_EQ(filter.rating, (CatalogRange{2.3, 8}));
    EXPECT_EQ(editor.ratingFromText(), QStringLiteral("От 2.3"));
    EXPECT_EQ(editor.yearToText(), QStringLiteral("До 2026"));
}

class CatalogFilterScreenTest : public CatalogScreenTestBase {
protected:
    void startState() {
        state = std::make_unique<CatalogScreenState>();
        state->start();
        ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
        fakes.answer(run(1, 3));
        ASSERT_TRUE(spinUntil([&] { return !state->isLoading(); }));
    }
    std::optional<bool> storedChina() { return prefs()->getBool("anime_filter_exclude_chinese_v1"); }
};

TEST_F(CatalogFilterScreenTest, RailEditsCountAtOnceButReloadOnlyOnApply) {
    startState();
    const int loads = fakes.requests.size();
    CatalogFilterEditor* rail = state->filterRail();
    ASSERT_NE(rail, nullptr);
    EXPECT_FALSE(state->hasActiveFiltersValue());
    rail->setOrder(QStringLiteral("ASC"));
    rail->takePicked(QStringLiteral("themes"), {328, 277, 311});
    EXPECT_EQ(state->liveFilter().themeIds, (CatalogIdSet{328, 311})) << "277 never enters through a picker";
    EXPECT_EQ(state->activeFilterCountValue(), 2);
    EXPECT_TRUE(state->hasActiveFiltersValue());
    EXPECT_EQ(fakes.requests.size(), loads) << "editing reloads nothing";
    EXPECT_EQ(state->appliedFilter(), AnimeCatalogFilter{});

    state->applyFiltersFromView();
    ASSERT_TRUE(spinUntil([&] { return fakes.requests.size() == loads + 1; }));
    EXPECT_EQ(state->appliedFilter(), state->liveFilter());
}

TEST_F(CatalogFilterScreenTest, TheSheetWorksOnACopyAndItsResultEndsTheChinaExclusion) {
    startState();
    state->liveFilter().excludedCategoryIds = {277, 17};
    state->liveFilter().themeIds = {277, 328};
    const AnimeCatalogFilter before = state->liveFilter();
    const int loads = fakes.requests.size();

    AnimeFilterSheetState sheet;
    state->beginFilterSheet(&sheet);
    EXPECT_EQ(sheet.result().excludedCategoryIds, CatalogIdSet{17}) << "the copy leaves China out";
    EXPECT_EQ(sheet.result().themeIds, CatalogIdSet{328});
    EXPECT_EQ(sheet.excludedSummary(), QStringLiteral("Сериалы"));

    // Reset and leave: the catalog is as it was.
    sheet.reset();
    EXPECT_EQ(sheet.result(), AnimeCatalogFilter{});
    EXPECT_EQ(state->liveFilter(), before);

    // Apply: the result is taken over, the flag stored as false, one load.
    sheet.setSort(QStringLiteral("news_read"));
    sheet.takePicked(QStringLiteral("genres"), {26});
    state->takeFilterSheetResult(&sheet);
    ASSERT_TRUE(spinUntil([&] { return fakes.requests.size() == loads + 1; }));
    EXPECT_EQ(state->liveFilter().excludedCategoryIds, CatalogIdSet{});
    EXPECT_EQ(state->liveFilter().genreIds, CatalogIdSet{26});
    EXPECT_EQ(state->liveFilter().sort, "news_read");
    EXPECT_EQ(state->appliedFilter(), state->liveFilter());
    ASSERT_TRUE(spinUntil([&] { return storedChina().has_value(); }));
    EXPECT_EQ(storedChina(), false);
}

}  // namespace
}  // namespace quorvinel::home
