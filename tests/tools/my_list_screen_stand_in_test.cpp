// The my-list tab over the stand-in's lists: the demo user's titles by
// status, paging in "Смотрю", the desktop rail, and its view shot.

#include "shell/mylist/my_list_screen_state.h"
#include "shell/mylist/my_list_status_tab_state.h"

#include "core/lists/anime_list_status.h"
#include "core/settings/app_settings.h"
#include "core/ui/quick_test_window.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"
#include "stand_in_client_test.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

class MyListScreenStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    // Shows the desktop screen (signed in before it is made) and waits until
    // its first status page shows titles: that page, or none with a failure.
    QQuickItem* openDesktop(test::UiTestWindow& ui) {
        if (!ui.root || !ui.show()) {
            ADD_FAILURE() << "no screen";
            return nullptr;
        }
        QQuickItem* first = nullptr;
        if (!test::spinUntil([&] {
                first = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-6"));
                return first != nullptr;
            })) {
            ADD_FAILURE() << "no first status page";
            return nullptr;
        }
        auto* tab = first->property("tabState").value<MyListStatusTabState*>();
        if (!tab || !test::spinUntil([&] { return tab->display() == MyListStatusTabState::Display::Titles; },
                                     std::chrono::seconds(10))) {
            ADD_FAILURE() << "the page shows no titles";
            return nullptr;
        }
        return first;
    }
    static constexpr const char* desktopScreen = R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListScreen { anchors.fill: parent; controlled: true })";
};

TEST_F(MyListScreenStandInTest, TheDemoUsersStatusesOnTheDesktop) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), desktopScreen);
    QQuickItem* first = openDesktop(ui);
    ASSERT_TRUE(first);
    auto* tab = first->property("tabState").value<MyListStatusTabState*>();
    EXPECT_FALSE(tab->items().isEmpty());
    for (const char* name : {"my-list-desktop-controls-rail", "my-list-desktop-status-6", "my-list-desktop-filter-panel",
                             "my-list-titles"}) {
        QQuickItem* item = test::findItem(ui.window.contentItem(), QString::fromUtf8(name));
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->isVisible()) << name;
    }
    test::spinUntil([] { return false; }, std::chrono::milliseconds(600));  // posters
    test::saveViewShot(ui.window, QStringLiteral("my-list-screen"));

    auto* screen = ui.root->property("screenState").value<MyListScreenState*>();
    ASSERT_TRUE(screen);
    screen->selectStatus(1);
    QQuickItem* planned = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-4"));
    ASSERT_TRUE(planned);
    auto* plannedTab = planned->property("tabState").value<MyListStatusTabState*>();
    ASSERT_TRUE(test::spinUntil([&] { return plannedTab->display() == MyListStatusTabState::Display::Titles; },
                                std::chrono::seconds(10)));
    // Only the page shown is drawn; the one left is out of the scene graph.
    EXPECT_TRUE(test::spinUntil([&] { return test::drawnItems(first) == 0 && test::drawnItems(planned) > 0; }))
        << "left " << test::drawnItems(first) << ", shown " << test::drawnItems(planned);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The rail slides as it opens and closes, but stands at its width at once
// when the screen first lays out wide enough for it (its width rises from
// nothing then), so a press on it lands from the first frame.
TEST_F(MyListScreenStandInTest, TheRailSlidesOnlyAsItOpensAndCloses) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), desktopScreen);
    ASSERT_TRUE(ui.root);
    QQuickItem* rail = test::findItem(ui.root.get(), QStringLiteral("my-list-desktop-controls-rail"));
    ASSERT_TRUE(rail);
    QList<double> widths;
    QObject::connect(rail, &QQuickItem::widthChanged, rail, [&] { widths << rail->width(); });
    const auto between = [&](double low, double high) {
        return std::count_if(widths.begin(), widths.end(), [&](double w) { return w > low && w < high; });
    };
    ASSERT_TRUE(openDesktop(ui));
    ASSERT_TRUE(test::spinUntil([&] { return rail->isVisible() && rail->width() == 344; }));
    EXPECT_EQ(between(0, 344), 0) << "the rail grew through " << widths.size() << " widths";

    auto* screen = ui.root->property("screenState").value<MyListScreenState*>();
    ASSERT_TRUE(screen);
    widths.clear();
    screen->setControlsExpanded(false);
    ASSERT_TRUE(test::spinUntil([&] { return rail->width() == 60; }));
    EXPECT_GT(between(60, 344), 0) << "closing did not slide";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The screen takes the keyboard focus on a click on its ground only: a
// click on a status, a row or a chip is theirs alone (the screen took the
// focus from the status it had just given it).
TEST_F(MyListScreenStandInTest, AClickOnAControlLeavesTheScreensFocusTapAlone) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), desktopScreen);
    QQuickItem* first = openDesktop(ui);
    ASSERT_TRUE(first);
    auto* tab = first->property("tabState").value<MyListStatusTabState*>();
    // Each time the screen itself becomes the focus.
    int screenFocused = 0;
    // Ends before the count does: the window's focus changes again as it goes.
    QObject counting;
    QObject::connect(&ui.window, &QQuickWindow::activeFocusItemChanged, &counting,
                     [&] { screenFocused += ui.window.activeFocusItem() == ui.root.get() ? 1 : 0; });
    QQuickItem* status = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-desktop-status-6"));
    ASSERT_TRUE(status);
    // The rail slides in first.
    ASSERT_TRUE(test::spinUntil([&] { return status->mapToScene(QPointF(status->width(), 0)).x() <= ui.window.width(); }));
    ASSERT_TRUE(test::click(ui.window, status));
    EXPECT_EQ(screenFocused, 0) << "the screen took the focus from the status clicked";
    ASSERT_FALSE(tab->items().isEmpty());
    const qint64 id = tab->items().constFirst().id();
    QQuickItem* row = nullptr;  // a grid card or a list row, as the layout is
    ASSERT_TRUE(test::spinUntil([&] {
        row = test::findItem(first, QStringLiteral("my-list-grid-card-%1").arg(id));
        if (!row || !row->isVisible()) row = test::findItem(first, QStringLiteral("my-list-row-%1").arg(id));
        return row && row->isVisible();
    }));
    ASSERT_TRUE(test::click(ui.window, row));
    EXPECT_EQ(screenFocused, 0) << "a click on a control gave the screen the focus";
    // The strip above the status tabs is the screen's ground: it takes it.
    ASSERT_TRUE(test::click(ui.window, ui.root.get(), QPointF(200, 3)));
    EXPECT_EQ(screenFocused, 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(MyListScreenStandInTest, OnTvTheScrollToTopButtonTakesTheFocusFromTheRightAndGivesItBack) {
    signIn();
    AppSettings::instance().setUiMode(ui::AppUiMode::Tv);
    AppSettings::instance().setMyListLayoutMode(QStringLiteral("list"));
    // Enough rows in "Смотрю" to scroll past 420 px.
    for (qint64 id = 1002; id <= 1009; ++id) test::runTask(setAnimeListStatus(6, id, 1));
    test::UiTestWindow ui(QSize(1280, 720), R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* page = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        page = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-6"));
        return page != nullptr;
    }));
    auto* tab = page->property("tabState").value<MyListStatusTabState*>();
    ASSERT_TRUE(test::spinUntil([&] { return tab->display() == MyListStatusTabState::Display::Titles; },
                                std::chrono::seconds(10)));
    QQuickItem* list = test::findItem(page, QStringLiteral("my-list-titles"));
    QQuickItem* button = test::findItem(page, QStringLiteral("tvMyListScrollTop"));
    QQuickItem* search = test::findItem(ui.window.contentItem(), QStringLiteral("tvMyListSearch"));
    ASSERT_TRUE(list && button && search);
    const auto key = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&ui.window, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&ui.window, &release);
    };
    EXPECT_FALSE(button->isVisible()) << "not before the list is scrolled 420 px down";
    ASSERT_TRUE(test::spinUntil([&] { return list->property("contentHeight").toDouble() - list->height() > 430; }));

    list->setProperty("contentY", 430);
    ASSERT_TRUE(test::spinUntil([&] { return button->isVisible(); }));

    list->forceActiveFocus();
    key(Qt::Key_Right);
    EXPECT_TRUE(button->hasActiveFocus()) << "arrow right moves onto the shown button";
    key(Qt::Key_Left);
    EXPECT_FALSE(button->hasActiveFocus()) << "arrow left leaves it";

    button->forceActiveFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return std::abs(list->property("contentY").toDouble()) < 0.5; }));
    EXPECT_TRUE(test::spinUntil([&] { return search->hasActiveFocus(); })) << "the focus goes back to the search button";
    EXPECT_TRUE(test::spinUntil([&] { return !button->isVisible(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(MyListScreenStandInTest, GridCardsTakeTheirOwnHeightAndGaps) {
    signIn();
    // Six titles in "Смотрю": two rows of three cards.
    for (qint64 id = 1002; id <= 1007; ++id) test::runTask(setAnimeListStatus(6, id, 1));
    AppSettings::instance().setMyListLayoutMode(QStringLiteral("grid3"));
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListScreen { anchors.fill: parent; controlled: true })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* page = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        page = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-6"));
        return page != nullptr;
    }));
    auto* tab = page->property("tabState").value<MyListStatusTabState*>();
    ASSERT_TRUE(test::spinUntil([&] { return tab->display() == MyListStatusTabState::Display::Titles; },
                                std::chrono::seconds(10)));
    ASSERT_GE(tab->items().size(), 4);
    const int columns = page->property("columns").toInt();
    ASSERT_EQ(columns, 3) << "a page under 1,344 px wide";
    QList<QQuickItem*> cards;
    ASSERT_TRUE(test::spinUntil([&] {
        cards.clear();
        for (const AnimeDetails& title : tab->items().mid(0, 4)) {
            if (QQuickItem* card = test::findItem(page, QStringLiteral("my-list-grid-card-%1").arg(title.id())))
                cards << card;
        }
        return cards.size() == 4;
    }));
    // The grid lays its cards out again once the page has its final width:
    // measure after that pass, not the first one.
    EXPECT_TRUE(test::spinUntil([&] {
        return std::abs(3 * cards[0]->width() + 2 * 9 - (page->width() - 24)) < 0.5
               && std::abs(cards[1]->mapToItem(page, QPointF()).x() - cards[0]->mapToItem(page, QPointF()).x()
                           - cards[0]->width() - 9) < 0.5;
    }, std::chrono::seconds(10)));
    for (QQuickItem* card : cards) {
        EXPECT_GE(card->height(), 210) << "compact cards are 210 to 230 high";
        EXPECT_LE(card->height(), 230);
    }
    const QPointF first = cards[0]->mapToItem(page, QPointF());
    const QPointF second = cards[1]->mapToItem(page, QPointF());
    const QPointF below = cards[3]->mapToItem(page, QPointF());
    EXPECT_NEAR(second.x() - first.x() - cards[0]->width(), 9, 0.5) << "9 between cards of three columns";
    EXPECT_NEAR(below.y() - first.y() - cards[0]->height(), 9, 0.5) << "and between their rows";
    EXPECT_NEAR(first.x(), 12, 0.5);
    EXPECT_NEAR(3 * cards[0]->width() + 2 * 9, page->width() - 24, 0.5) << "three cards fill the page less its padding";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// In the wide desktop layout the root keeps the search text and the sort and
// the rail holds the only controls: what a person types or picks there goes
// to the root, and the lists follow the root's values.
TEST_F(MyListScreenStandInTest, TheRailsSearchAndSortReachTheHostThatKeepsThem) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Shell.MyList
Item {
    id: host
    anchors.fill: parent
    property string query: ""
    property int sort: 0
    function setMyListQuery(text) { host.query = text }
    function setMyListSortMode(mode) { host.sort = mode }
    MyListScreen {
        anchors.fill: parent
        controlled: true
        rootState: host
        hostSearchText: host.query
        hostSort: host.sort
    }
})");
    ASSERT_TRUE(openDesktop(ui));
    QQuickItem* rail = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-desktop-controls-rail"));
    ASSERT_TRUE(rail);
    ASSERT_TRUE(test::spinUntil([&] { return rail->mapToScene(QPointF(rail->width(), 0)).x() <= ui.window.width(); }));
    QQuickItem* field = test::findItem(rail, QStringLiteral("myListSearchField"));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    for (const QChar letter : QStringLiteral("Сад")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(&ui.window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(&ui.window, &release);
    }
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return ui.root->property("query").toString() == QStringLiteral("Сад"); }))
        << "the root got " << ui.root->property("query").toString().toStdString();
    QQuickItem* first = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-6"));
    ASSERT_TRUE(first);
    auto* tab = first->property("tabState").value<MyListStatusTabState*>();
    EXPECT_TRUE(test::spinUntil([&] { return tab->searchText() == QStringLiteral("Сад"); })) << "the lists follow the root";

    QQuickItem* sort = test::findItem(rail, QStringLiteral("myListSortButton"));
    ASSERT_TRUE(sort);
    QObject* menu = sort->findChild<QObject*>(QStringLiteral("myListSortMenu"));
    ASSERT_TRUE(menu);
    ASSERT_TRUE(test::click(ui.window, sort));
    ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }))
        << "tv " << sort->objectName().toStdString() << " focus "
        << (ui.window.activeFocusItem() ? ui.window.activeFocusItem()->objectName().toStdString() : "none");
    QQuickItem* byTitle = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, byTitle), Q_ARG(int, 2));
    ASSERT_TRUE(byTitle);
    ASSERT_TRUE(test::click(ui.window, byTitle));
    EXPECT_TRUE(test::spinUntil([&] { return ui.root->property("sort").toInt() == 2; }));
    EXPECT_TRUE(test::spinUntil([&] { return tab->sortMode() == enums::MyListSortMode::TitleAsc; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The panels a status page shows in place of titles are pulled down to
// load the page again, as the titles are: the empty page and the failed one.
TEST_F(MyListScreenStandInTest, AnEmptyOrFailedPageIsPulledDownToLoadAgain) {
    signIn();
    struct Case {
        const char* name;
        bool fail;
        MyListStatusTabState::Display display;
    };
    const Case cases[] = {
        {"empty", false, MyListStatusTabState::Display::Empty},
        {"failed", true, MyListStatusTabState::Display::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fetches = 0;
        MyListStatusTabServices services = MyListStatusTabServices::live(nullptr);
        services.fetchPage = [&fetches, fail = c.fail](qint64, UserListPageOptions) -> Task<QList<AnimeDetails>> {
            ++fetches;
            if (fail) throw MessageException(QStringLiteral("нет сети"));
            co_return QList<AnimeDetails>{};
        };
        MyListStatusTabState::setServicesForTesting(services);
        {
            test::UiTestWindow ui(QSize(412, 760), R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListStatusTab { anchors.fill: parent; isCurrent: true })");
            ASSERT_TRUE(ui.root);
            ASSERT_TRUE(ui.show());
            auto* tab = ui.root->property("tabState").value<MyListStatusTabState*>();
            ASSERT_TRUE(tab);
            ASSERT_TRUE(test::spinUntil([&] { return tab->display() == c.display; }));
            ASSERT_EQ(fetches, 1);
            test::nextFrame(ui.window);
            test::dragAt(ui.window, QPointF(206, 200), QPointF(206, 420), 12);
            EXPECT_TRUE(test::spinUntil([&] { return fetches == 2; })) << "fetched " << fetches << " times";
            EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        }
        MyListStatusTabState::setServicesForTesting(std::nullopt);
    }
}

// A status picked in the rail slides the pager there over 280 ms, ease-out
// cubic, without making the pages it passes the current one.
TEST_F(MyListScreenStandInTest, APickedStatusSlidesThePagerStraightToItsPage) {
    signIn();
    test::UiTestWindow ui(QSize(1280, 820), desktopScreen);
    ASSERT_TRUE(openDesktop(ui));
    auto* screen = ui.root->property("screenState").value<MyListScreenState*>();
    ASSERT_TRUE(screen);
    QQuickItem* pager = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-pages"));
    ASSERT_TRUE(pager);
    QList<int> selected;
    QObject::connect(screen, &MyListScreenState::changed, screen, [&] {
        if (selected.isEmpty() || selected.constLast() != screen->selectedIndex()) selected << screen->selectedIndex();
    });
    screen->selectStatus(3);
    QObject* move = ui.root->findChild<QObject*>(QStringLiteral("my-list-pager-move"));
    ASSERT_TRUE(move) << "the pager moves by its own animation";
    EXPECT_EQ(move->property("duration").toInt(), 280);
    EXPECT_EQ(move->property("easing").value<QEasingCurve>().type(), QEasingCurve::OutCubic);
    QQuickItem* shelved = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-3"));
    ASSERT_TRUE(shelved);
    ASSERT_TRUE(test::spinUntil([&] {
        return pager->property("currentIndex").toInt() == 3 && !move->property("running").toBool()
               && std::abs(shelved->x() - pager->property("viewX").toDouble()) < 0.5;
    }));
    EXPECT_EQ(selected, QList<int>{3}) << "no page passed on the way became the current one";
    auto* tab = shelved->property("tabState").value<MyListStatusTabState*>();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->isActive());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Rows of the list layout are as high as their poster or their texts, 10 apart: long titles and meta lines
// wrap in a narrow window and are not cut by a fixed cell.
TEST_F(MyListScreenStandInTest, ListRowsTakeTheirOwnHeight) {
    signIn();
    for (qint64 id = 1002; id <= 1005; ++id) test::runTask(setAnimeListStatus(6, id, 1));
    AppSettings::instance().setMyListLayoutMode(QStringLiteral("list"));
    test::UiTestWindow ui(QSize(360, 820), R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* page = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        page = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-status-6"));
        return page != nullptr;
    }));
    auto* tab = page->property("tabState").value<MyListStatusTabState*>();
    ASSERT_TRUE(test::spinUntil([&] { return tab->display() == MyListStatusTabState::Display::Titles; },
                                std::chrono::seconds(10)));
    ASSERT_GE(tab->items().size(), 3);
    QList<QQuickItem*> rows;
    ASSERT_TRUE(test::spinUntil([&] {
        rows.clear();
        for (const AnimeDetails& title : tab->items().mid(0, 3)) {
            QQuickItem* row = test::findItem(page, QStringLiteral("my-list-row-%1").arg(title.id()));
            if (row && row->isVisible()) rows << row;
        }
        return rows.size() == 3;
    }));
    for (QQuickItem* row : rows) {
        EXPECT_GE(row->height(), 118) << "at least the poster and its padding";
        EXPECT_DOUBLE_EQ(row->height(), row->implicitHeight()) << row->objectName().toStdString();
    }
    for (int i = 1; i < rows.size(); ++i) {
        const QPointF above = rows[i - 1]->mapToItem(page, QPointF());
        const QPointF here = rows[i]->mapToItem(page, QPointF());
        EXPECT_NEAR(here.y() - above.y() - rows[i - 1]->height(), 10, 0.5) << "10 between rows";
    }
    test::saveViewShot(ui.window, QStringLiteral("my-list-rows-narrow"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(MyListScreenStandInTest, AGuestSeesTheAuthGate) {
    test::UiTestWindow ui(QSize(412, 860), R"(
import QtQuick
import Quorvinel.Shell.MyList
MyListScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* gate = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        gate = test::findItem(ui.window.contentItem(), QStringLiteral("my-list-auth-gate"));
        return gate && gate->isVisible();
    }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
