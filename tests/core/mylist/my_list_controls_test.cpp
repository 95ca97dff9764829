#include "core/mylist/my_list_controls_state.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

TEST(MyListControlsState, TypingCommitsOnce280MsAfterTheLastKey) {
    test::FakeClock clock;
    MyListControlsState state;
    int changes = 0;
    QObject::connect(&state, &MyListControlsState::effectiveChanged, [&] { ++changes; });
    state.applySearchText(" n");
    clock.advance(200ms);
    state.applySearchText(" na");
    clock.advance(200ms);
    state.applySearchText(" nar ");
    clock.advance(279ms);
    EXPECT_EQ(state.ownSearchText(), "");
    clock.advance(1ms);
    EXPECT_EQ(state.ownSearchText(), "nar") << "trimmed, and only the last text";
    EXPECT_EQ(changes, 1);

    state.applySearchText("", true);
    EXPECT_EQ(state.ownSearchText(), "") << "the clear button commits at once";

    state.applySearchText("late");
    state.setShown(false);
    clock.advance(300ms);
    EXPECT_EQ(state.ownSearchText(), "") << "a commit after the screen left is dropped";

    state.setShown(true);
    state.setTv(true);
    state.applySearchText(" tv ");
    EXPECT_EQ(state.ownSearchText(), "tv") << "on TV at once";
    EXPECT_FALSE(state.searchPending());
}

TEST(MyListControlsState, AControlledScreenHandsSearchAndSortToItsHost) {
    MyListControlsState state;
    QStringList search;
    int sort = 0;
    QObject::connect(&state, &MyListControlsState::searchChanged, [&](const QString& text) { search << text; });
    QObject::connect(&state, &MyListControlsState::sortChanged, [&] { ++sort; });
    state.setControlled(true);
    state.setHostTakes(true, true);
    state.setHostValues("host", 2);
    EXPECT_EQ(state.effectiveSearchText(), "host");
    EXPECT_EQ(state.effectiveSort(), 2);
    state._commitSearchText("abc");
    state.setSort(2);
    EXPECT_EQ(search, QStringList({"abc"}));
    EXPECT_EQ(sort, 1) << "the host gets the mode even when it is the current one";
    EXPECT_EQ(state.ownSearchText(), "");

    // Without the host's handlers the screen keeps its own values.
    state.setHostTakes(false, false);
    state._commitSearchText("own");
    state.setSort(4);
    EXPECT_EQ(state.ownSearchText(), "own");
    EXPECT_EQ(state.ownSort(), 4);
    EXPECT_EQ(search.size(), 1);
}

TEST(MyListControlsState, TheFieldFollowsTheCommittedTextUnlessTheUserTypes) {
    MyListControlsState state;
    state._commitSearchText("naruto");
    struct Row {
        const char* field;
        bool focused;
        bool reset;
    };
    const Row rows[] = {
        {"nar", true, false},        // typing
        {" naruto ", true, true},    // same text, other spaces
        {"naruto", true, false},     // in step
        {"nar", false, true},        // not focused: always the committed text
        {"naruto", false, false},
    };
    for (const Row& row : rows) EXPECT_EQ(state.searchFieldNeedsReset(row.field, row.focused), row.reset) << row.field;
}

TEST(MyListLayoutSetting, TheSetterNormalisesAndIgnoresUnknownModes) {
    test::TempAppData appData;
    resetServicesForTesting();
    AppSettings& settings = AppSettings::instance();
    settings.setMyListLayoutMode(" GRID3 ");
    EXPECT_EQ(settings.myListLayoutMode(), "grid3");
    settings.setMyListLayoutMode("grid6");
    EXPECT_EQ(settings.myListLayoutMode(), "grid3");
}

// The controls on a page: the layout menu, the TV sort dialog and the focus
// it gives back.
class MyListControlsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override {
        root.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
    QQuickItem* show(bool tv) {
        state.setTv(tv);
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(R"(
import QtQuick
import Quorvinel.Core.MyList
Rectangle {
    id: page
    required property MyListControlsState controls
    color: "#F7F8FA"
    MyListControlsRow {
        objectName: "myListControlsRow"
        x: 12; y: 12
        width: page.width - 24
        controls: page.controls
    }
})",
                          QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"controls", QVariant::fromValue(&state)}})));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root->setParentItem(window.contentItem());
        window.resize(720, 420);
        root->setSize(window.size());
        window.show();
        test::spinUntil([this] { return window.isExposed(); });
        return root.get();
    }
    QQuickItem* find(QQuickItem* from, const QString& name) const {
        if (!from) return nullptr;
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }

    test::TempAppData appData;
    MyListControlsState state;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(MyListControlsViewTest, TheDesktopRowShowsTheFieldSortAndLayoutBadge) {
    AppSettings::instance().setMyListLayoutMode("grid3");
    ASSERT_TRUE(show(false));
    QQuickItem* field = find(root.get(), "myListSearchField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_FALSE(find(root.get(), "myListSearchClear")->isVisible());
    state._commitSearchText("Ванпанчмен");
    EXPECT_TRUE(test::spinUntil([&] { return field->property("text").toString() == "Ванпанчмен"; }));
    EXPECT_TRUE(find(root.get(), "myListSearchClear")->isVisible());
    QQuickItem* badge = find(root.get(), "myListLayoutModeBadge");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isVisible());
    test::saveViewShot(window, "my-list-controls");
}

TEST_F(MyListControlsViewTest, TheTvSortDialogHandsTheModeAndGivesTheFocusBack) {
    ASSERT_TRUE(show(true));
    QQuickItem* sortButton = find(root.get(), "tvMyListSort");
    ASSERT_TRUE(sortButton);
    QMetaObject::invokeMethod(find(root.get(), "myListControlsRow"), "openTvSortDialog");
    QQuickItem* option = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (option = find(window.contentItem(), "tvMyListSortOption-0")) &&
                                             option->hasActiveFocus(); }))
        << "the current sort starts focused";
    QQuickItem* third = find(window.contentItem(), "tvMyListSortOption-2");
    ASSERT_TRUE(third);
    third->forceActiveFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_TRUE(test::spinUntil([&] { return state.ownSort() == 2; }));
    EXPECT_TRUE(test::spinUntil([&] { return sortButton->hasActiveFocus(); })) << "focus back on the TV button";
}

TEST_F(MyListControlsViewTest, TheTvSearchDialogCommitsAtOnceAndGivesTheFocusBack) {
    state._commitSearchText("old");
    ASSERT_TRUE(show(true));
    QQuickItem* searchButton = find(root.get(), "tvMyListSearch");
    ASSERT_TRUE(searchButton);
    QMetaObject::invokeMethod(find(root.get(), "myListControlsRow"), "openTvSearchDialog");
    QQuickItem* field = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        return (field = find(window.contentItem(), "tvMyListSearchField")) && field->hasActiveFocus();
    }));
    EXPECT_EQ(field->property("text").toString(), "old");
    QQuickItem* apply = find(window.contentItem(), "tvMyListSearchApply");
    ASSERT_TRUE(apply);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    EXPECT_TRUE(test::spinUntil([&] { return apply->hasActiveFocus(); })) << "Arrow Down leaves the field for «Найти»";
    field->setProperty("text", "  Атака титанов ");
    QMetaObject::invokeMethod(apply, "clicked");
    EXPECT_TRUE(test::spinUntil([&] { return state.ownSearchText() == "Атака титанов"; }));
    EXPECT_FALSE(state.searchPending()) << "on TV the dialog's text commits without the debounce";
    EXPECT_TRUE(test::spinUntil([&] { return searchButton->hasActiveFocus(); }));
}

}  // namespace
}  // namespace quorvinel
