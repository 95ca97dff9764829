// The TV catalog filter dialog: its working copy, its chips and its view.
#include "tv/home/tv_catalog_filter_dialog_state.h"

#include "core/catalog/catalog_filter.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace quorvinel::tv {
namespace {

using State = TvCatalogFilterDialogState;

QList<int> selectedIndexes(const State& state, int section) {
    QList<int> out;
    const QVariantList chips = state.chips(section);
    for (int i = 0; i < chips.size(); ++i) {
        if (chips[i].toMap().value("selected").toBool()) out << i;
    }
    return out;
}
QString labelAt(const State& state, int section, int index) {
    return state.chips(section).value(index).toMap().value("label").toString();
}
// The chip index of a year: "Все" first, then 2026 down to 1950.
int yearChip(int year) { return TvCatalogFilter::kLastYear - year + 1; }

TEST(TvCatalogFilterDialogTest, WorksOnACopyWithoutChina) {
    TvCatalogFilter current;
    current.excludedCategoryIds = {kChinaCategoryId, 84};
    current.themeCategoryIds = {kChinaCategoryId, 5};
    current.genreCategoryIds = {19, kChinaCategoryId};
    State state(current, {});
    EXPECT_EQ(state.working().excludedCategoryIds, QList<qint64>({84}));
    EXPECT_EQ(state.working().themeCategoryIds, QList<qint64>({5}));
    EXPECT_EQ(state.working().genreCategoryIds, QList<qint64>({19, kChinaCategoryId}));

    state.reset();
    EXPECT_EQ(state.result().excludedCategoryIds, QList<qint64>());
    EXPECT_EQ(state.result().sortOrder, "DESC");
    EXPECT_EQ(current.excludedCategoryIds.size(), 2) << "the home's filter is untouched";
}

TEST(TvCatalogFilterDialogTest, YearRangesTheRowCannotShowStayUntilAChipIsChosen) {
    TvCatalogFilter current;
    current.yearFrom = 2001;
    current.yearTo = 2005;
    State state(current, {});
    EXPECT_FALSE(state.selectedYear());
    EXPECT_EQ(selectedIndexes(state, State::Year), QList<int>({0}));
    EXPECT_EQ(state.chips(State::Year).size(), 78);
    EXPECT_EQ(labelAt(state, State::Year, 1), "2026");
    EXPECT_EQ(state.result().yearFrom, 2001) << "unchanged until chosen";

    state.choose(State::Year, yearChip(2003));
    EXPECT_EQ(state.result().yearFrom, 2003);
    EXPECT_EQ(state.result().yearTo, 2003);
    EXPECT_EQ(selectedIndexes(state, State::Year), QList<int>({yearChip(2003)}));
    state.choose(State::Year, 0);
    EXPECT_EQ(state.result().yearFrom, 1950);
    EXPECT_EQ(state.result().yearTo, 2026);
}

TEST(TvCatalogFilterDialogTest, RatingChipsSetAMinimumUpToTen) {
    TvCatalogFilter current;
    current.ratingFrom = 3;
    current.ratingTo = 8;
    State state(current, {});
    EXPECT_EQ(selectedIndexes(state, State::Rating), QList<int>({0}));
    state.choose(State::Rating, 7);
    EXPECT_EQ(state.result().ratingFrom, 7);
    EXPECT_EQ(state.result().ratingTo, 10);
    EXPECT_EQ(selectedIndexes(state, State::Rating), QList<int>({7}));
    state.choose(State::Rating, 0);
    EXPECT_EQ(state.result().ratingFrom, 0);
    EXPECT_FALSE(state.minimumRating());
}

TEST(TvCatalogFilterDialogTest, SortAndDirection) {
    State state(TvCatalogFilter{}, {});
    const int direction = int(catalogSortOptions().size());
    EXPECT_EQ(labelAt(state, State::Sort, direction), "Сначала новые");
    state.choose(State::Sort, direction);
    EXPECT_EQ(state.result().sortOrder, "ASC");
    EXPECT_EQ(labelAt(state, State::Sort, direction), "Сначала старые");
    EXPECT_TRUE(selectedIndexes(state, State::Sort).contains(direction)) << "always shown selected";
    state.choose(State::Sort, direction);
    EXPECT_EQ(labelAt(state, State::Sort, direction), "Сначала новые");
    state.choose(State::Sort, 1);
    EXPECT_EQ(state.result().sortField, catalogSortOptions()[1].id);
}

TEST(TvCatalogFilterDialogTest, NoLimitOnThemesAndChipsToggle) {
    State state(TvCatalogFilter{}, {});
    for (int i = 0; i < 8; ++i) state.choose(State::Themes, i);
    EXPECT_EQ(state.result().themeCategoryIds.size(), 8);
    state.choose(State::Themes, 0);
    EXPECT_EQ(state.result().themeCategoryIds.size(), 7);
    state.choose(State::Excluded, 0);
    EXPECT_EQ(selectedIndexes(state, State::Excluded), QList<int>({0}));
    const int revision = state.revision();
    state.choose(State::Genres, 999);
    EXPECT_EQ(state.revision(), revision + 1);
    EXPECT_TRUE(state.result().genreCategoryIds.isEmpty());
}

class TvCatalogFilterDialogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1280, 720);
        window.show();
        QQmlComponent host(&loader.engine());
        host.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/test/Host.qml")));
        context = qobject_cast<QQuickItem*>(host.create());
        ASSERT_TRUE(context) << host.errorString().toStdString();
        context->setParentItem(window.contentItem());
    }
    void TearDown() override { delete context; }
    QQuickItem* dialogItem() { return test::findItem(window.contentItem(), QStringLiteral("tvCatalogFilterContent")); }
    QObject* popup() {
        QQuickItem* content = dialogItem();
        return content ? content->property("popup").value<QObject*>() : nullptr;
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* context = nullptr;
};

TEST_F(TvCatalogFilterDialogViewTest, ShowsSixRowsAndAnswersOnlyOnApply) {
    TvCatalogFilter current;
    current.themeCategoryIds = {catalogThemeOptions()[1].numericId().value()};
    current.yearFrom = current.yearTo = 2020;
    Task<std::optional<TvCatalogFilter>> closed = openTvCatalogFilterDialog(context, current, {{19, "Экшен"}});
    ASSERT_TRUE(test::spinUntil([&] { return dialogItem() && dialogItem()->height() > 0; }));
    QCoreApplication::processEvents();
    const QStringList texts = test::shownTexts(dialogItem());
    for (const char* heading : {"Фильтр каталога", "Исключить категории", "Темы", "Жанры", "Год", "Минимальный рейтинг",
                                "Сортировка", "Применить", "Сбросить", "Закрыть"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(heading))) << heading;
    }
    test::saveViewShot(window, QStringLiteral("tv-catalog-filter"));
    QMetaObject::invokeMethod(popup(), "close");
    EXPECT_FALSE(test::runTask(closed).has_value()) << "closed: nothing handed over";
    ASSERT_TRUE(test::spinUntil([&] { return dialogItem() == nullptr; }));

    Task<std::optional<TvCatalogFilter>> applied = openTvCatalogFilterDialog(context, current, {});
    ASSERT_TRUE(test::spinUntil([&] { return popup() != nullptr; }));
    QMetaObject::invokeMethod(popup(), "apply");
    const std::optional<TvCatalogFilter> result = test::runTask(applied);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->themeCategoryIds, current.themeCategoryIds);
    EXPECT_EQ(result->yearFrom, 2020);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::tv
