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

TEST_F(MyListControlsViewTest, TheSortAndLayoutMenusHoldTheirWholeTiles) {
    ASSERT_TRUE(show(false));
    const std::pair<const char*, double> menus[] = {{"myListSortMenu", 240}, {"myListLayoutModeMenu", 270}};
    for (const auto& [name, tile] : menus) {
        SCOPED_TRACE(name);
        QObject* menu = root->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }));
        EXPECT_GE(menu->property("width").toDouble(), tile) << "no tile runs past the menu's edge";
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(test::spinUntil([&] { return !menu->property("visible").toBool(); }));
    }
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

TEST(MyListToolbarMetrics, SizesFollowTheLayoutAndTheWindowShape) {
    struct Case {
        bool large, landscape, narrow;
        double button, field, searchIcon, clearIcon, layoutIcon, radius, padding, dot;
    };
    const Case cases[] = {
        {true, true, false, 40, 42, 20, 18, 20, 16, 12, 9},
        {true, false, true, 40, 42, 20, 18, 20, 18, 12, 8},
        {false, true, true, 36, 38, 18, 17, 18, 16, 10, 8},
        {false, false, false, 38, 40, 18, 17, 18, 18, 10, 9},
    };
    for (const Case& c : cases) {
        const MyListToolbarMetrics m = myListToolbarMetrics(c.large, c.landscape, c.narrow);
        SCOPED_TRACE(testing::Message() << c.large << c.landscape << c.narrow);
        EXPECT_EQ(m.buttonSize, c.button);
        EXPECT_EQ(m.fieldHeight, c.field);
        EXPECT_EQ(m.searchIcon, c.searchIcon);
        EXPECT_EQ(m.sortIcon, c.searchIcon);
        EXPECT_EQ(m.clearIcon, c.clearIcon);
        EXPECT_EQ(m.layoutIcon, c.layoutIcon) << "20 only for buttons of 40 and more";
        EXPECT_EQ(m.fieldRadius, c.radius);
        EXPECT_EQ(m.fieldPadding, c.padding);
        EXPECT_EQ(m.sortDot, c.dot);
    }
}

// The root bar's toolbar: it hands search and sort to the root and follows
// the app-wide layout mode.
class MyListToolbarViewTest : public MyListControlsViewTest {
protected:
    QQuickItem* show(const QString& searchText, int sort) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(R"(
import Quorvinel.Core.MyList
MyListToolbar {
    property var searches: []
    property var sorts: []
    onSearchChanged: text => searches = searches.concat([text])
    onSortChanged: mode => sorts = sorts.concat([mode])
})",
                          QUrl(QStringLiteral("qrc:/test/Toolbar.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"searchText", searchText}, {"sortMode", sort}})));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root->setParentItem(window.contentItem());
        window.resize(640, 64);
        root->setSize(QSizeF(620, 44));
        window.show();
        test::spinUntil([this] { return window.isExposed(); });
        return root.get();
    }
    using MyListControlsViewTest::find;
    QQuickItem* find(const QString& name) const { return find(window.contentItem(), name); }
    void type(const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&window, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(&window, &release);
            clock.advance(100ms);
        }
    }
    QStringList searches() const { return root->property("searches").toStringList(); }
    QList<int> sorts() const {
        QList<int> out;
        for (const QVariant& v : root->property("sorts").toList()) out << v.toInt();
        return out;
    }
    static QQuickItem* menuItem(QObject* menu, int index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }
    void pressReturn() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }

    test::TempAppData appData;
    test::FakeClock clock;
};

TEST_F(MyListToolbarViewTest, TypingCommitsTrimmedOnce280MsAfterTheLastKeyAndReturnCommitsAtOnce) {
    ASSERT_TRUE(show("", 0));
    QQuickItem* field = find("myListToolbarField");
    ASSERT_TRUE(field);
    EXPECT_FALSE(find("myListToolbarClear")->isVisible()) << "no clear button before anything is typed";
    field->forceActiveFocus();
    type(" ab ");
    EXPECT_TRUE(find("myListToolbarClear")->isVisible());
    clock.advance(179ms);
    EXPECT_TRUE(searches().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(searches(), QStringList{"ab"}) << "once, 280 ms after the last key, trimmed";

    type("c");
    pressReturn();
    EXPECT_EQ(searches(), QStringList({"ab", "ab c"})) << "the search key delivers at once";
    clock.advance(1s);
    EXPECT_EQ(searches().size(), 2) << "and cancels the pending commit";

    // A commit still pending when the toolbar leaves is never delivered.
    type("d");
    root->setVisible(false);
    clock.advance(1s);
    EXPECT_EQ(searches().size(), 2);
}

TEST_F(MyListToolbarViewTest, AKeptTextStartsInTheFieldAndTheClearButtonEmptiesItAtOnce) {
    ASSERT_TRUE(show(QStringLiteral("Наруто"), 0));
    QQuickItem* field = find("myListToolbarField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "Наруто");
    QQuickItem* clear = find("myListToolbarClear");
    ASSERT_TRUE(clear && clear->isVisible());
    field->forceActiveFocus();
    root->setProperty("searchText", "root changed it");
    EXPECT_EQ(field->property("text").toString(), "Наруто") << "the root's later text does not rewrite the field";
    QMetaObject::invokeMethod(clear, "clicked");
    EXPECT_EQ(searches(), QStringList{""});
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(field->hasActiveFocus());
    test::saveViewShot(window, "my-list-toolbar");
}

TEST_F(MyListToolbarViewTest, TheSortDotMarksANonDefaultOrderAndTheMenuHandsEveryChoiceOver) {
    for (int sort = 0; sort <= 4; ++sort) {
        ASSERT_TRUE(show("", sort));
        EXPECT_EQ(find("myListToolbarSortDot")->isVisible(), sort != 0) << sort;
        root.reset();
    }
    ASSERT_TRUE(show("", 2));
    QQuickItem* sortButton = find("myListToolbarSort");
    ASSERT_TRUE(sortButton);
    QObject* menu = sortButton->findChild<QObject*>("myListToolbarSortMenu");
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    QObject* current = menuItem(menu, 2);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->objectName(), "myListToolbarSortItem-2");
    QMetaObject::invokeMethod(current, "triggered");
    EXPECT_EQ(sorts(), QList<int>{2}) << "the current sort too: the root ignores it";
}

TEST_F(MyListToolbarViewTest, TheLayoutButtonFollowsTheAppSettingFromAnywhere) {
    ASSERT_TRUE(show("", 0));
    QQuickItem* badge = find("myListToolbarLayoutBadge");
    QQuickItem* badgeText = find("myListToolbarLayoutBadgeText");
    ASSERT_TRUE(badge && badgeText);
    EXPECT_FALSE(badge->isVisible());
    const std::pair<const char*, const char*> modes[] = {{"grid2", "2"}, {"grid3", "3+"}, {"list", ""}};
    for (const auto& [mode, text] : modes) {
        AppSettings::instance().setMyListLayoutMode(QString::fromLatin1(mode));
        EXPECT_EQ(badge->isVisible(), *text != '\0') << mode;
        EXPECT_EQ(badgeText->property("text").toString(), QString::fromLatin1(text)) << mode;
    }
    QObject* menu = find("myListToolbarLayout")->findChild<QObject*>("myListToolbarLayoutMenu");
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    QObject* item = menuItem(menu, 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->objectName(), "myListToolbarLayoutItem-grid2");
    QMetaObject::invokeMethod(item, "triggered");
    EXPECT_EQ(AppSettings::instance().myListLayoutMode(), "grid2");
}

// The toolbar's layout menu lists the same items as the screen's: the icon,
// the title over the subtitle, and the tick on the current mode.
TEST_F(MyListToolbarViewTest, TheLayoutMenuItemsCarryTheirSubtitlesAndTickTheCurrentMode) {
    AppSettings::instance().setMyListLayoutMode("grid2");
    ASSERT_TRUE(show("", 0));
    QObject* menu = find("myListToolbarLayout")->findChild<QObject*>("myListToolbarLayoutMenu");
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }));
    struct Row {
        const char* mode;
        const char* title;
        const char* subtitle;
        bool current;
    };
    const Row rows[] = {
        {"list", "Списком", "Подробные строки с датой и оценкой", false},
        {"grid2", "2 карточки", "Постер крупнее, основная информация под ним", true},
        {"grid3", "3+ карточки", "Авто-сетка 3–6 карточек на больших мониторах", false},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.mode);
        QQuickItem* item = menuItem(menu, i);
        ASSERT_TRUE(item);
        QStringList texts;
        bool ticked = false;
        for (QQuickItem* child : item->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickText") && child->isVisible()) texts << child->property("text").toString();
            if (child->objectName() == "myListLayoutItemTick") ticked = child->isVisible();
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.title))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.subtitle))) << texts.join('|').toStdString();
        EXPECT_EQ(ticked, row.current);
    }
    test::saveViewShot(window, "my-list-toolbar-layout-menu");
}

}  // namespace
}  // namespace quorvinel
