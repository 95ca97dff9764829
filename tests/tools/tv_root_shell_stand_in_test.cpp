// The TV root shell at 1920 × 1080 against the stand-in: the remote's keys
// move focus through the side menu, the buttons row and the catalog grid.

#include "core/app_language.h"
#include "core/recent/recently_viewed_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/running_animations.h"
#include "support/view_shot.h"
#include "tv/home/tv_home_screen_state.h"
#include "tv/tv_root_shell_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

class TvRootShellStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        shell.reset();
        test::StandInClientTest::TearDown();
    }

    // Sends a key to the window; whether something accepted it.
    bool key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        const bool accepted = press.isAccepted();
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
        return accepted;
    }
    QString focused() const {
        QQuickItem* item = window.activeFocusItem();
        return item ? item->objectName() : QString();
    }
    bool focusReaches(const QString& name) { return spinUntil([&] { return focused() == name; }); }

    void open() {
        window.resize(1920, 1080);
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvRootShell.qml")));
        shell.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(shell) << component.errorString().toStdString();
        shell->setParentItem(window.contentItem());
        shell->setSize(QSizeF(1920, 1080));
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
        state = shell->findChild<TvRootShellState*>(QStringLiteral("tvRootShellState"));
        ASSERT_TRUE(state);
    }
    // The stand-in's demo account, user 1.
    void signInDemo() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    TvHomeScreenState* home() const {
        return shell->findChild<TvHomeScreenState*>(QStringLiteral("tvHomeScreenState"));
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shell;
    TvRootShellState* state = nullptr;
};

TEST_F(TvRootShellStandInTest, RemoteKeysThroughTheMenuTheButtonsRowAndTheGrid) {
    open();
    // A guest: after the first frame the sign-in sheet follows; back closes it
    // and is refused for a moment more; focus lands on the sign-in item.
    ASSERT_TRUE(spinUntil([&] { return state->sheetOpen(); }));
    EXPECT_TRUE(state->backHold());
    ASSERT_TRUE(spinUntil([&] { return !state->startFocusPending(); }));
    EXPECT_TRUE(key(Qt::Key_Escape));
    ASSERT_TRUE(spinUntil([&] { return !state->sheetOpen(); }));
    EXPECT_TRUE(focusReaches("tvNavLogin"));
    ASSERT_TRUE(spinUntil([&] { return !state->backHold(); }));
    EXPECT_FALSE(key(Qt::Key_Escape)) << "back is no longer refused";
    state->holdBackNavigation();
    EXPECT_TRUE(key(Qt::Key_Escape)) << "a held back key is taken and does nothing";
    EXPECT_TRUE(shell->isVisible());
    state->releaseBackNavigationSoon();

    // The menu: up steps through the items; left stays.
    key(Qt::Key_Up);
    EXPECT_EQ(focused(), "tvNavTheme");
    for (int i = 0; i < 4; ++i) key(Qt::Key_Up);
    EXPECT_EQ(focused(), "tvNavHome");
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), "tvNavHome") << "left never leaves the menu";

    // Into the page, down to the buttons row, along it and back to the menu.
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeSearch"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCatalog")) << focused().toStdString();
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Left);
    EXPECT_TRUE(focusReaches("tvHomeCatalog"));
    key(Qt::Key_Left);
    EXPECT_TRUE(focusReaches("tvNavHome")) << "left on Каталог passes to the side menu";

    // China's titles from the stand-in; down from the row into the grid.
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeSearch"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCatalog"));
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return home() && !home()->catalogLoading() && home()->gridColumns() == 5; }))
        << "1578 wide beside the menu";
    EXPECT_TRUE(home()->catalogError().isEmpty()) << home()->catalogError().toStdString();
    EXPECT_EQ(home()->catalogArea().items().size(), 5) << "the demo catalogue's Chinese titles";
    EXPECT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCatalogItem0"));
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeCatalogItem1"));
    key(Qt::Key_Left);
    EXPECT_TRUE(focusReaches("tvHomeCatalogItem0"));
    key(Qt::Key_Up);
    EXPECT_TRUE(focusReaches("tvHomeChina")) << "up out of the first row";
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCatalogItem0"));
    key(Qt::Key_Left);
    EXPECT_TRUE(focusReaches("tvNavHome"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(service.rejectedCount(), 0);

    QQuickItem* menu = findItem(shell.get(), QStringLiteral("tvSideMenu"));
    ASSERT_TRUE(menu);
    EXPECT_DOUBLE_EQ(menu->width(), 286);
    test::saveViewShot(window, QStringLiteral("tv-root-shell"));
}

TEST_F(TvRootShellStandInTest, TheHomeRowsFromTheHistoryDownIntoTheCarousels) {
    ASSERT_NO_FATAL_FAILURE(signInDemo());
    const AnimeDetails watched = AnimeDetails::fromSitePost(
        Json{{"id", 1002}, {"title", "Клинок рассвета"}, {"poster", "/uploads/fotos/poster-2.png"}});
    const AnimeDetails earlier = AnimeDetails::fromSitePost(
        Json{{"id", 1003}, {"title", "Тихий берег"}, {"poster", "/uploads/fotos/poster-3.png"}});
    test::runTask(RecentlyViewedStore::instance().recordEpisodePosition(earlier, 0, 1, QString(), 90));
    test::runTask(RecentlyViewedStore::instance().recordEpisodePosition(watched, 0, 3, QString(), 425));

    open();
    ASSERT_TRUE(spinUntil([&] {
        TvHomeScreenState* h = home();
        return h && h->topItems().size() == 10 && !h->carouselsLoading() && !h->carouselItems().empty() &&
               h->history().size() == 2;
    }));
    for (const auto& [kind, items] : home()->carouselItems()) EXPECT_FALSE(items.isEmpty()) << int(kind);
    EXPECT_TRUE(home()->carouselErrors().empty());
    EXPECT_TRUE(focusReaches("tvNavHome")) << "a signed-in user gets no sign-in sheet";
    EXPECT_FALSE(state->sheetOpen());

    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeSearch"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeRecentCarousel")) << "the history row comes first";
    EXPECT_TRUE(key(Qt::Key_Left)) << "left on the row is consumed";
    EXPECT_EQ(focused(), "tvHomeRecentCarousel");
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(focused(), "tvHomeRecentCarousel");
    // The newer title now peeks at the left: blurred, shaded, rounded.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* peek = findItem(shell.get(), QStringLiteral("tvHistorySideCardLeft"));
        return peek && peek->isVisible();
    }));
    QQuickItem* peek = findItem(shell.get(), QStringLiteral("tvHistorySideCardLeft"));
    for (const char* part : {"tvHistorySideCardLeftBlur", "tvHistorySideCardLeftShade"})
        EXPECT_TRUE(findItem(peek, QString::fromLatin1(part))) << part;
    EXPECT_FALSE(findItem(shell.get(), QStringLiteral("tvHistorySideCardRight"))->isVisible()) << "nothing after the last";
    for (const char* part : {"tvHistoryCardShadow", "tvHistoryCardClip", "tvHistoryCardBorder"})
        EXPECT_TRUE(findItem(shell.get(), QString::fromLatin1(part))) << part;
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCatalog"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCarouselseries0")) << "the first carousel with titles";
    // Its cards' posters take the card's rounded left corners, under its outline.
    EXPECT_TRUE(findItem(shell.get(), QStringLiteral("tvCarouselPosterClip")));
    EXPECT_TRUE(findItem(shell.get(), QStringLiteral("tvCarouselCardOutline")));
    key(Qt::Key_Right);
    EXPECT_TRUE(focusReaches("tvHomeCarouselseries1"));
    key(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvHomeCarouselmovies1")) << "the same place in the next carousel";
    key(Qt::Key_Up);
    EXPECT_TRUE(focusReaches("tvHomeCarouselmoviesOpenAll"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(service.rejectedCount(), 0);

    // The shot: the top of the page with the menu's home item focused.
    QQuickItem* list = findItem(shell.get(), QStringLiteral("tvHomeList"));
    ASSERT_TRUE(list);
    list->setProperty("contentY", 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(shell.get(), "tryFocus", Q_ARG(QVariant, QStringLiteral("tvNavHome"))));
    EXPECT_TRUE(focusReaches("tvNavHome"));
    test::saveViewShot(window, QStringLiteral("tv-home"));

    // Further down: the last carousels and the Top-100 with its ranks.
    const double bottom = list->property("contentHeight").toDouble() - list->height();
    list->setProperty("contentY", bottom);
    QQuickItem* top = findItem(shell.get(), QStringLiteral("tvHomeTopSection"));
    ASSERT_TRUE(top);
    QQuickItem* tenth = findItem(top, QStringLiteral("tvHomeTopPreview9"));
    ASSERT_TRUE(tenth);
    QQuickItem* rank = findItem(tenth, QStringLiteral("tvHomeTopRank"));
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->property("text").toString(), "#10");
    test::saveViewShot(window, QStringLiteral("tv-home-rows"));

    // The profile page holds the own profile under the TV shell's key.
    state->selectPage(4);
    EXPECT_TRUE(spinUntil([&] { return findItem(shell.get(), QStringLiteral("tv_profile_logged_in")) != nullptr; }));
    EXPECT_FALSE(findItem(shell.get(), QStringLiteral("profile_logged_in")));
}

// A page once shown stays built while another one shows, so it comes back
// where it was left; the schedule is made afresh on every press, and a
// guest's shell drops the profile page it can no longer reach.
TEST_F(TvRootShellStandInTest, ShownPagesStayBuiltWhileAnotherShowsExceptTheSchedule) {
    ASSERT_NO_FATAL_FAILURE(signInDemo());
    open();
    auto pageItem = [&](const char* name) -> QObject* {
        QQuickItem* page = findItem(shell.get(), QString::fromLatin1(name));
        return page ? page->property("item").value<QObject*>() : nullptr;
    };
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const struct {
        int page;
        const char* name;
        bool kept;
    } cases[] = {
        {1, "tv_root_voice_history_page", true},
        {3, "tv_root_my_list_page", true},
        {4, "tv_root_profile_page", true},
        {2, "tv_root_schedule_page", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->selectPage(c.page, c.page == 2);
        ASSERT_TRUE(spinUntil([&] { return pageItem(c.name) != nullptr; }));
        const QPointer<QObject> first = pageItem(c.name);
        state->selectPage(0);
        settle();
        EXPECT_EQ(!first.isNull(), c.kept) << "while home shows";
        state->selectPage(c.page, c.page == 2);
        ASSERT_TRUE(spinUntil([&] { return pageItem(c.name) != nullptr; }));
        EXPECT_EQ(pageItem(c.name) == first.data(), c.kept) << "shown again";
    }

    state->selectPage(4);
    test::runTask(UserSession::instance().logout());
    ASSERT_TRUE(spinUntil([&] { return state->selectedPage() == 0; }));
    settle();
    EXPECT_FALSE(pageItem("tv_root_profile_page")) << "no guest profile is built out of sight";
    EXPECT_TRUE(pageItem("tv_root_voice_history_page"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A pull down past the home's top refreshes everything, when the drag began
// at the top; a short pull, or a drag that came up from below, only scrolls.
TEST_F(TvRootShellStandInTest, APullFromTheHomesTopRefreshesEverything) {
    ASSERT_NO_FATAL_FAILURE(signInDemo());
    open();
    ASSERT_TRUE(spinUntil([&] { return home() && !home()->carouselsLoading() && !home()->topItems().isEmpty(); }));
    QQuickItem* list = findItem(shell.get(), QStringLiteral("tvHomeList"));
    QQuickItem* arc = findItem(shell.get(), QStringLiteral("tvHomePullArc"));
    ASSERT_TRUE(list && arc);
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height() + 500);
    bool refreshed = false;
    QObject::connect(home(), &TvHomeScreenState::changed, list, [&] { refreshed = refreshed || home()->refreshing(); });
    const struct {
        const char* what;
        double startY;
        double pull;
        bool refreshes;
    } cases[] = {
        {"a short pull", 0, 30, false},
        {"a drag that came up from below", 300, 500, false},
        {"a pull from the top", 0, 260, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->setProperty("contentY", c.startY);
        ASSERT_TRUE(spinUntil([&] { return !list->property("moving").toBool(); }));
        refreshed = false;
        const QPointF from = list->mapToScene(QPointF(list->width() / 2, 200));
        // Stamped events: the view takes a drag only from moves with times.
        QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 16; ++i)
            QTest::mouseMove(&window, (from + QPointF(0, c.pull) * (double(i) / 16)).toPoint(), 16);
        EXPECT_EQ(arc->isVisible(), c.refreshes) << "the arc shows a pull that will refresh";
        if (c.refreshes) test::saveViewShot(window, QStringLiteral("tv-home-pull"));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, (from + QPointF(0, c.pull)).toPoint(), 16);
        EXPECT_EQ(refreshed, c.refreshes);
        ASSERT_TRUE(spinUntil([&] { return !home()->refreshing() && !list->property("moving").toBool(); }));
    }

    // The list's end with the scroll-to-top button, in both themes.
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
        ASSERT_TRUE(spinUntil([&] { return home()->scrolledPastTop(); }));
        // The shot waits for the items' change of colour to end.
        ASSERT_TRUE(spinUntil([&] {
            return !test::runningAnimations(shell.get()).join(',').contains(QStringLiteral("ColorAnimation"));
        }));
        test::saveViewShot(window, dark ? QStringLiteral("tv-home-end-dark") : QStringLiteral("tv-home-end-light"));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The side menu starts on "tvNavHome" and the home beside it on
// "tvHomeSearch"; a shell opened again starts the same way on fresh nodes.
using FocusLabels = TvRootShellStandInTest;

TEST_F(FocusLabels, TheShellStartsOnHomeInTheMenuThenTheSearchBarEachTimeItOpens) {
    ASSERT_NO_FATAL_FAILURE(signInDemo());
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        open();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(focusReaches("tvNavHome")) << focused().toStdString();
        ASSERT_TRUE(spinUntil([&] { return !state->startFocusPending(); }));
        key(Qt::Key_Right);
        EXPECT_TRUE(focusReaches("tvHomeSearch")) << focused().toStdString();
        QQuickItem* search = findItem(shell.get(), QStringLiteral("tvHomeSearch"));
        EXPECT_TRUE(search && search->hasActiveFocus()) << "the name finds the node of the shell shown";
        shell.reset();
        state = nullptr;
    }
}

}  // namespace
}  // namespace quorvinel
