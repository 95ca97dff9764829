#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_text_scale.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_opener.h"
#include "shell/title/title_page_hooks.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/local_mirrors.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "title_test_images.h"


#include <gtest/gtest.h>

#include <QEasingCurve>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {
namespace {

using test::drawnItems;
using test::findItem;
using test::runTask;
using test::spinUntil;

AnimeDetails ongoingTitle(bool withEpisodes = true) {
    AnimeDetails::Fields f;
    f.id = 9101;
    f.title = QStringLiteral("Ветер над равниной (ТВ-1)");
    f.fullStory = QStringLiteral(
        "<p>Юная пастушка Мира находит в степи раненого воздушного змея, который умеет говорить.</p>"
        "<p>Вместе они отправляются через равнину к городу ветров.</p>");
    if (withEpisodes) f.episodes = {{"1 серия", "https://cdn.example.invalid/1.mp4"}, {"2 серия", "https://cdn.example.invalid/2.mp4"}};
    f.screenshots = {test::titleTestImageUrl(QStringLiteral("/1.jpg"))};
    f.views = 1000;
    f.comments = 12;
    f.rating = 8.6;
    f.categories = {{4, QString()}, {6, QString()}};
    return AnimeDetails(f);
}

class AnimeDetailsPageViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        // The episodes' sources are probed on the player mirrors: here the
        // loopback picture server.
        mirrors.emplace(test::titleTestImageUrl(QString()));
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [this] { return check.task(); };
        s.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>()); };
        s.recordView = [](qint64) {};
        // The rating is not asked of any server here.
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(Json::object()); };
        s.fetchAnime = [this](qint64) {
            lookup = Completer<std::optional<AnimeDetails>>();
            return lookup.task();
        };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        route.reset();
        // The picture cache's delayed save runs on the test clock: let it run
        // while the clock lives.
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        mirrors.reset();
    }

    void open(const AnimeDetails& title, QSize size, int tab = 0) {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        if (component.isError()) qWarning("%s", qPrintable(component.errorString()));
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("anime"), QVariant::fromValue(title)}, {QStringLiteral("initialTab"), tab}});
        route.reset(qobject_cast<QQuickItem*>(made));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(size));
        ASSERT_TRUE(spinUntil([&] { return item("animeDetailsPage") != nullptr; }));
        state = item("animeDetailsPage")->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    std::optional<test::LocalMirrors> mirrors;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    AnimeDetailsPageState* state = nullptr;
    Completer<bool> check;
    Completer<std::optional<AnimeDetails>> lookup;
};

TEST_F(AnimeDetailsPageViewTest, ViewsCarryTheirKeys) {
    open(ongoingTitle(), QSize(1280, 820));
    for (const char* name : {"anime-details-tab-bar", "anime-details-tab-info", "anime-details-tab-episodes",
                             "anime-details-tab-rooms", "anime-details-tab-stats", "anime-details-appbar-rating",
                             "downloads_active", "anime-details-release-subscription", "animeInfoTab"}) {
        EXPECT_TRUE(item(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(item("ratingChipText")->property("text").toString(), "8.6");
    // The episodes tab holds the watch tab under its key.
    state->showEpisodesTab();
    ASSERT_TRUE(spinUntil([&] { return item(state->currentEpisodesTabKey()) != nullptr; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The tab labels stand whole inside their bar, under the top bar, at the
// usual text size and at 150 %.
TEST_F(AnimeDetailsPageViewTest, TabLabelsStandWholeUnderTheTopBar) {
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        AppSettings::instance().setFontScale(scale);
        open(ongoingTitle(), QSize(1280, 820));
        WindowTextScaler::of(&window)->setScale(scale);
        QQuickItem* top = item("anime-details-top-bar");
        QQuickItem* bar = item("anime-details-tab-bar");
        QQuickItem* tab = item("anime-details-tab-episodes");
        ASSERT_TRUE(top && bar && tab);
        test::spinFor(std::chrono::milliseconds(50));
        QQuickItem* label = nullptr;
        QList<QQuickItem*> todo{tab};
        while (!todo.isEmpty() && !label) {
            QQuickItem* at = todo.takeFirst();
            if (at->inherits("QQuickText") && at->isVisible()) label = at;
            todo << at->childItems();
        }
        ASSERT_TRUE(label);
        const QRectF topPlace = top->mapRectToScene(QRectF(0, 0, top->width(), top->height()));
        const QRectF barPlace = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        const QRectF labelPlace = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        EXPECT_GE(labelPlace.top(), topPlace.bottom() + 4) << "the label sits tight under the top bar";
        EXPECT_LE(labelPlace.bottom(), barPlace.bottom() - 4);
    }
    AppSettings::instance().setFontScale(1.0);
    WindowTextScaler::of(&window)->setScale(1);
}

// The page's sheets are made when first asked for, not with the page; while
// one is open the page is not the top route, and once it closes the page
// has the keys again.
TEST_F(AnimeDetailsPageViewTest, SheetsAreMadeWhenFirstAskedForAndHandTheKeysBack) {
    open(ongoingTitle(), QSize(1280, 820));
    QQuickItem* page = item("animeDetailsPage");
    ASSERT_TRUE(page);
    struct Case {
        const char* request;
        const char* sheet;
        bool keysBack;
    };
    const Case cases[] = {
        {"listStatusSheetRequested", "anime-list-status-sheet", true},
        {"ratingSheetRequested", "title-rating-sheet", true},
        {"watchOrderSheetRequested", "anime-watch-order-sheet", true},
        {"commentsSheetRequested", "anime-details-comments-sheet", false},
    };
    const auto topRoute = [&] {
        QVariant top;
        QMetaObject::invokeMethod(page, "isTopRoute", Q_RETURN_ARG(QVariant, top));
        return top.toBool();
    };
    for (const Case& c : cases) EXPECT_FALSE(page->findChild<QObject*>(QString::fromLatin1(c.sheet))) << c.sheet;
    EXPECT_TRUE(topRoute());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        QMetaObject::invokeMethod(state, c.request);
        QObject* sheet = page->findChild<QObject*>(QString::fromLatin1(c.sheet));
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        EXPECT_FALSE(topRoute());
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        EXPECT_TRUE(topRoute());
        if (c.keysBack) EXPECT_TRUE(page->hasActiveFocus());
        // Asked for again, the same sheet opens.
        QMetaObject::invokeMethod(state, c.request);
        EXPECT_EQ(page->findChildren<QObject*>(QString::fromLatin1(c.sheet)).size(), 1);
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Where the window builds views between its frames, opening a title makes
// the page with its bars at once and no tab yet; the tab it opens on comes
// first, then Серии, then the others, and once built every tab is there.
TEST_F(AnimeDetailsPageViewTest, TabsAreBuiltBetweenFramesTheOpeningOneFirstThenEpisodes) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    const struct {
        const char* name;
        int initialTab;
        bool episodesFirst;
    } cases[] = {
        {"opened on Инфо", 0, false},
        {"opened on Серии", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        route.reset();
        open(ongoingTitle(), QSize(1280, 820), c.initialTab);
        ASSERT_EQ(state->selectedTab() == state->episodesTabIndex(), c.episodesFirst);
        const QString lead = c.episodesFirst ? QStringLiteral("titleEpisodesTab") : QStringLiteral("animeInfoTab");
        const QString later = c.episodesFirst ? QStringLiteral("animeInfoTab") : QStringLiteral("titleEpisodesTab");
        EXPECT_TRUE(item("anime-details-top-bar") && item("anime-details-tab-bar"));
        EXPECT_FALSE(item(lead)) << "the opening tab is built after the page stands";
        EXPECT_FALSE(item(later));
        EXPECT_GT(incubation.incubatingObjectCount(), 0);
        while (incubation.incubatingObjectCount() > 0 && !item(lead)) {
            EXPECT_FALSE(item(later)) << "a tab aside was built before the opening one";
            incubation.step();
        }
        ASSERT_TRUE(item(lead));
        // Then Серии: the rooms and statistics tabs come after it.
        while (incubation.incubatingObjectCount() > 0 && !item("titleEpisodesTab")) {
            EXPECT_FALSE(item("titleWatchRoomsTab") || item("animeStatsScreen")) << "a tab came before Серии";
            incubation.step();
        }
        ASSERT_TRUE(incubation.finish());
        for (const char* name : {"animeInfoTab", "titleEpisodesTab", "titleWatchRoomsTab", "animeStatsScreen"})
            EXPECT_TRUE(item(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(item(state->currentEpisodesTabKey())) << "the watch tab under its key";
    }
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The page as pushed, before its tabs are made between frames, holds what
// its first view shows and little more: every object made here is made in
// the one step that opens a title. Hidden busy rings' circles, the admin
// menu and a slot for each kind of tab on every tab page were a third of it.
TEST_F(AnimeDetailsPageViewTest, ThePageAsPushedMakesLittleBeyondItsFirstView) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    open(ongoingTitle(), QSize(1280, 820));
    ASSERT_FALSE(item("animeInfoTab"));
    int made = 0;
    test::visitObjectsBelow(route.get(), [&](QObject*) { ++made; });
    // 266 now; 419 with the rings' circles, the menu and four slots a page.
    EXPECT_LE(made, 290);
    ASSERT_TRUE(incubation.finish());
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The Инфо tab's layout is made over the steps after the tab stands, not in
// the one that completes the tab, and shows only once whole, whichever
// layout the size picks.
TEST_F(AnimeDetailsPageViewTest, TheInfoLayoutIsMadeInTheStepsAfterItsTab) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    const struct {
        const char* name;
        QSize size;
        const char* layout;
    } cases[] = {
        {"wide", QSize(1280, 820), "anime-details-tablet-info-scroll"},
        {"compact", QSize(900, 820), "anime-details-compact-info-scroll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        route.reset();
        open(ongoingTitle(), c.size);
        const QString layout = QString::fromLatin1(c.layout);
        const auto layoutShown = [&] {
            QQuickItem* made = item(layout);
            return made && made->isVisible();
        };
        // The least slices, as on the slowest machine: the engine makes what
        // was started last first, and a layout started while its tab was
        // being completed came whole before the rest of its tab.
        while (incubation.incubatingObjectCount() > 0 && !item("animeInfoTab")) incubation.stepOnce();
        ASSERT_TRUE(item("animeInfoTab"));
        EXPECT_FALSE(layoutShown()) << "the layout was made before or with its tab";
        EXPECT_GT(incubation.incubatingObjectCount(), 0);
        while (incubation.incubatingObjectCount() > 0 && !layoutShown()) incubation.step();
        ASSERT_TRUE(layoutShown());
        EXPECT_EQ(item(layout)->size(), item("animeInfoTab")->size()) << "a part of the layout was shown";
        ASSERT_TRUE(incubation.finish());
    }
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A stand-in rooms lobby of many rows in `dir`, with `extra` lines in its
// root; its path, or an empty one when it could not be written.
QString writeTestLobby(const QTemporaryDir& dir, const QByteArray& extra = {}) {
    QFile file(dir.filePath(QStringLiteral("Lobby.qml")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) return {};
    file.write("import QtQuick\n"
               "Column {\n"
               "    objectName: \"test-lobby\"\n"
               "    property var anime: null\n" +
               extra +
               "    Repeater { model: 60; delegate: Rectangle { width: 20; height: 4 } }\n"
               "}\n");
    return file.fileName();
}

// The rooms tab's lobby is made over the steps after the tab stands, with
// the title it was opened for, and shows only once whole.
TEST_F(AnimeDetailsPageViewTest, TheRoomsLobbyIsMadeBetweenFramesAndShownWhole) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    // A lobby of many rows: made in one step, the whole of it came in the
    // step that completed the tab.
    QTemporaryDir dir;
    const QString lobbyFile = writeTestLobby(dir);
    ASSERT_FALSE(lobbyFile.isEmpty());
    window.resize(900, 700);
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TitleWatchRoomsTab.qml")));
    std::unique_ptr<QQuickItem> tab(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("tabSource"), QUrl::fromLocalFile(lobbyFile)},
         {QStringLiteral("anime"), QVariantMap{{QStringLiteral("id"), 9101}}}})));
    ASSERT_TRUE(tab) << component.errorString().toStdString();
    tab->setParentItem(window.contentItem());
    tab->setSize(QSizeF(900, 700));
    const auto lobby = [&] { return findItem(tab.get(), QStringLiteral("test-lobby")); };
    EXPECT_FALSE(lobby() && lobby()->isVisible()) << "the lobby was made in the step that completed its tab";
    // The lobby's file is read off the thread first.
    ASSERT_TRUE(spinUntil([&] { return incubation.incubatingObjectCount() > 0; }));
    while (incubation.incubatingObjectCount() > 0) {
        EXPECT_FALSE(lobby() && lobby()->isVisible()) << "a part of the lobby was shown";
        incubation.step();
    }
    ASSERT_TRUE(lobby());
    EXPECT_TRUE(lobby()->isVisible());
    EXPECT_EQ(lobby()->property("anime").toMap().value(QStringLiteral("id")).toInt(), 9101);
    tab.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The rooms lobby holds the title's record as it is when the record comes:
// before the rooms tab is made, while the tab and its lobby are made between
// frames, or once the lobby shows. A lobby that kept the bare record it was
// opened with offered no room to create for a title with episodes.
TEST_F(AnimeDetailsPageViewTest, TheRoomsLobbyFollowsTheTitleRecordWheneverItComes) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    // Like the rooms lobby, what it offers is read off its title.
    QTemporaryDir dir;
    const QString lobbyFile =
        writeTestLobby(dir, "    readonly property int episodeCount: anime ? anime.episodes.length : -1\n");
    ASSERT_FALSE(lobbyFile.isEmpty());
    const auto restoreHooks = qScopeGuard([hooks = TitlePageHooks::instance()] { TitlePageHooks::instance() = hooks; });
    TitlePageHooks::instance().watchRoomsTabSource = QUrl::fromLocalFile(lobbyFile);
    const auto lobby = [&] { return item("test-lobby"); };
    const auto lobbyShown = [&] { return lobby() && lobby()->isVisible(); };
    // One piece of building at a time (the lobby's file is read off the
    // thread meanwhile), until `done`.
    const auto buildUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer spent;
        spent.start();
        while (!done()) {
            if (spent.elapsed() > 20000) return false;
            incubation.stepOnce();
            QCoreApplication::processEvents();
        }
        return true;
    };
    // When the record comes: after that many pieces of building since the
    // tab was asked for, or once the lobby shows (-1).
    const struct {
        const char* name;
        int pieces;
    } cases[] = {
        {"before the tab is made", 0},
        {"while the tab and its lobby are made", 60},
        {"later while they are made", 150},
        {"once the lobby shows", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        route.reset();
        AnimeDetails::Fields bare;
        bare.id = 9101;
        open(AnimeDetails(bare), QSize(1280, 820));
        state->setSelectedTab(state->roomsTabIndex());
        int pieces = 0;
        ASSERT_TRUE(buildUntil([&] { return c.pieces < 0 ? lobbyShown() : pieces++ == c.pieces; }));
        ASSERT_FALSE(c.pieces >= 0 && lobbyShown()) << "the lobby was whole before the record came";
        lookup.complete(ongoingTitle());
        ASSERT_TRUE(buildUntil(lobbyShown));
        EXPECT_EQ(lobby()->property("episodeCount").toInt(), 2);
        ASSERT_TRUE(incubation.finish());
    }
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Go to episodes glides to the tab over 260 ms, easing out, and settles on it.
TEST_F(AnimeDetailsPageViewTest, GoToEpisodesGlidesToItsTab) {
    open(ongoingTitle(), QSize(1280, 820));
    QQuickItem* pages = item("anime-details-pages");
    ASSERT_TRUE(pages);
    ASSERT_TRUE(spinUntil([&] { return item("animeDetailsPage")->property("tabsReady").toBool(); }));
    ASSERT_EQ(pages->property("currentIndex").toInt(), 0);
    QObject* move = item("animeDetailsPage")->findChild<QObject*>(QStringLiteral("anime-details-tab-move"));
    ASSERT_TRUE(move);
    state->showEpisodesTab();
    EXPECT_TRUE(move->property("running").toBool());
    EXPECT_EQ(move->property("duration").toInt(), 260);
    const QVariant easing = move->property("easing");
    EXPECT_EQ(easing.value<QEasingCurve>().type(), QEasingCurve::OutCubic);
    const int episodes = state->episodesTabIndex();
    ASSERT_TRUE(spinUntil([&] { return !move->property("running").toBool(); }));
    EXPECT_EQ(pages->property("currentIndex").toInt(), episodes);
    QQuickItem* view = pages->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->property("contentX").toDouble(), episodes * pages->width(), 0.5);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A tab page aside is left out of the scene graph: its batches would
// otherwise be re-made with every change of the page shown, an episode
// playing included.
TEST_F(AnimeDetailsPageViewTest, OnlyTheShownTabPageIsDrawn) {
    open(ongoingTitle(), QSize(1280, 820));
    QQuickItem* pages = item("anime-details-pages");
    ASSERT_TRUE(pages);
    const int count = pages->property("count").toInt();
    ASSERT_GE(count, 2);
    auto page = [&](int index) {
        QQuickItem* at = nullptr;
        QMetaObject::invokeMethod(pages, "itemAt", Q_RETURN_ARG(QQuickItem*, at), Q_ARG(int, index));
        return at;
    };
    // Drawn items per page while `shown` is the current one, settled.
    auto onlyShownDrawn = [&](int shown) {
        for (int i = 0; i < count; ++i) {
            if ((drawnItems(page(i)) > 0) != (i == shown)) return false;
        }
        return true;
    };
    const int episodes = state->episodesTabIndex();
    for (const int shown : {0, episodes, 0}) {
        if (shown == episodes) state->showEpisodesTab();
        else state->setSelectedTab(shown);
        EXPECT_TRUE(spinUntil([&] { return pages->property("currentIndex").toInt() == shown && onlyShownDrawn(shown); }))
            << "shown " << shown;
        for (int i = 0; i < count; ++i) EXPECT_EQ(drawnItems(page(i)) > 0, i == shown) << "page " << i << " shown " << shown;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A pushed page is made hidden and then shown, and a page with another over
// it is hidden: the page keeps its layout meanwhile. Sizes read from the
// items' own visibility went to nothing while it was made, and its tabs and
// their content laid out again in the step that showed it.
TEST_F(AnimeDetailsPageViewTest, AHiddenPageKeepsItsLayout) {
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab == 0 ? "Инфо" : "Серии");
        route.reset();
        open(ongoingTitle(), QSize(1280, 820), tab);
        ASSERT_TRUE(spinUntil([&] {
            QQuickItem* shown =
                item(tab == 0 ? QStringLiteral("anime-details-tablet-info-scroll") : state->currentEpisodesTabKey());
            return shown && shown->isVisible() && item("anime-details-pages")->property("currentIndex").toInt() == tab;
        }));
        test::spinFor(std::chrono::milliseconds(300));
        struct Place {
            QPointer<QQuickItem> item;
            QRectF box;
        };
        std::vector<Place> places;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            places.push_back({at, QRectF(at->position(), at->size())});
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(route.get());
        // What hiding or showing changes, it changes as it happens: no turn
        // of the loop between, so no animation or load moves on meanwhile.
        for (const bool visible : {false, true}) {
            SCOPED_TRACE(visible ? "shown again" : "hidden");
            route->setVisible(visible);
            int moved = 0;
            for (const Place& was : places) {
                if (!was.item) continue;
                const QRectF now(was.item->position(), was.item->size());
                if (now == was.box) continue;
                if (++moved <= 8) {
                    QString under;
                    for (const QQuickItem* at = was.item; at && under.isEmpty(); at = at->parentItem()) under = at->objectName();
                    ADD_FAILURE() << was.item->metaObject()->className() << " under " << under.toStdString() << " went from "
                                  << was.box.width() << "x" << was.box.height() << "+" << was.box.x() << "+" << was.box.y()
                                  << " to " << now.width() << "x" << now.height() << "+" << now.x() << "+" << now.y();
                }
            }
            EXPECT_EQ(moved, 0);
        }
    }
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeDetailsPageViewTest, DesktopColumnIsAtMost1680Wide) {
    struct Case {
        int width;
        double column, x;
    };
    for (const Case c : {Case{1500, 1500, 0}, Case{2000, 1680, 160}}) {
        open(ongoingTitle(), QSize(c.width, 900));
        QQuickItem* column = item("centeredMaxWidthColumn");
        ASSERT_TRUE(column);
        EXPECT_DOUBLE_EQ(column->width(), c.column) << c.width;
        EXPECT_DOUBLE_EQ(column->x(), c.x) << c.width;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The top bar's rating chip spins only while the first rating is on its way:
// a later load (the top bar's refresh) keeps the score it shows.
TEST_F(AnimeDetailsPageViewTest, RatingChipSpinsOnlyUntilTheFirstRatingState) {
    std::optional<Completer<Json>> answer;
    AnimeDetailsPageServices::instance().fetchRatingState = [&answer](qint64, qint64) {
        answer.emplace();
        return answer->task();
    };
    const Json rated = {{"total_rate", 7.4}, {"total_votes", 3}, {"can_rate", 1}};
    open(ongoingTitle(), QSize(1280, 820));
    QQuickItem* chip = item("anime-details-appbar-rating");
    ASSERT_TRUE(chip && answer);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool loading;
        const char* text;
    };
    const Step steps[] = {
        {"the first load", [] {}, true, nullptr},
        {"its answer", [&] { answer->complete(rated); }, false, "7.4"},
        {"a later load", [&] { (void)state->loadRatingState(); }, false, "7.4"},
        {"its failure", [&] { answer->completeError(std::runtime_error("down")); },
         false, "7.4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_EQ(chip->property("loading").toBool(), step.loading);
        if (step.text) EXPECT_EQ(item("ratingChipText")->property("text").toString(), step.text);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeDetailsPageViewTest, OfflinePageHasNoActions) {
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
    route.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("anime"), QVariant::fromValue(ongoingTitle())}, {QStringLiteral("offlineMode"), true}})));
    ASSERT_TRUE(route);
    route->setParentItem(window.contentItem());
    route->setSize(QSizeF(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item("anime-details-actions") != nullptr; }));
    EXPECT_FALSE(item("anime-details-actions")->isVisible());
    EXPECT_FALSE(item("anime-details-tab-rooms"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeDetailsPageViewTest, AnimeDetailsPageShots) {
    AppThemeController::instance().setDark(true);
    open(ongoingTitle(), QSize(1280, 820));
    test::spinFor(std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("title-page-wide"));

    // A record without episodes: the blocking refresh shows the banner on Серии.
    route.reset();
    open(ongoingTitle(false), QSize(1280, 820), 1);
    ASSERT_TRUE(state->hydrating());
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* banner = item("titleEpisodesHydratingBanner");
        return banner && banner->isVisible();
    }));
    EXPECT_EQ(state->selectedTab(), 1);
    ASSERT_TRUE(spinUntil([&] { return item("anime-details-pages")->property("currentIndex").toInt() == 1; }));
    const QString hydratingKey = state->currentEpisodesTabKey();
    ASSERT_TRUE(item(hydratingKey));
    test::spinFor(std::chrono::milliseconds(600));  // the swipe to the tab
    test::saveViewShot(window, QStringLiteral("title-page-hydrating"));

    // The record comes back: a new key, a new watch tab, no banner.
    lookup.complete(ongoingTitle());
    ASSERT_TRUE(spinUntil([&] { return !state->hydrating(); }));
    ASSERT_TRUE(spinUntil([&] { return item(state->currentEpisodesTabKey()) != nullptr; }));
    EXPECT_FALSE(item(hydratingKey));
    EXPECT_FALSE(item("titleEpisodesHydratingBanner")->isVisible());
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The title's record changes the Серии tab's key: the new watch tab is made
// over the steps after the record came, hidden, while the old one still
// shows; then it takes the old one's place in one step, never both shown.
TEST_F(AnimeDetailsPageViewTest, ANewKeysWatchTabIsMadeBetweenFramesAndReplacesTheOldOneWhole) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    open(ongoingTitle(false), QSize(1280, 820), 1);
    ASSERT_TRUE(state->hydrating());
    const QString oldKey = state->currentEpisodesTabKey();
    // Made, and the pages turned to Серии.
    ASSERT_TRUE(spinUntil([&] {
        incubation.finish();
        QQuickItem* old = item(oldKey);
        return old && old->isVisible();
    }));

    lookup.complete(ongoingTitle());
    ASSERT_TRUE(spinUntil([&] { return !state->hydrating(); }));
    const QString newKey = state->currentEpisodesTabKey();
    ASSERT_NE(newKey, oldKey);
    const auto shown = [&](const QString& key) {
        QQuickItem* tab = item(key);
        return tab && tab->isVisible();
    };
    EXPECT_TRUE(shown(oldKey)) << "the old tab went before the new one stood";
    EXPECT_FALSE(shown(newKey)) << "the new tab was made in the step that brought the record";
    EXPECT_GT(incubation.incubatingObjectCount(), 0);
    int steps = 0;
    while (incubation.incubatingObjectCount() > 0 && !shown(newKey)) {
        EXPECT_TRUE(shown(oldKey));
        incubation.step();
        ++steps;
    }
    EXPECT_GT(steps, 1) << "made in one step";
    ASSERT_TRUE(shown(newKey));
    EXPECT_FALSE(item(oldKey)) << "both tabs stood together";
    ASSERT_TRUE(incubation.finish());
    EXPECT_TRUE(shown(newKey));
    route.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The route's types load on the engine's loader thread, not in the call that
// opens it; a second open meanwhile (a double click) pushes no second route.
TEST_F(AnimeDetailsPageViewTest, PushedRouteLoadsOffTheCallOpensOnceClosesAndTheOpenerGoesOn) {
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(1280, 820));

    bool reloaded = false;
    TitleOpenerHooks hooks;
    hooks.pushRoute = [&](TitleRouteArgs args) { return pushAnimeTitleRoute(std::move(args), stack.get()); };
    hooks.loadContinueWatching = [&]() -> Task<void> {
        reloaded = true;
        co_return;
    };
    ContinueWatchingOpener opener(hooks);
    const auto depth = [&] { return stack->property("depth").toInt(); };
    Task<void> opened = opener.openTitle(ongoingTitle(), {});
    EXPECT_EQ(depth(), 1) << "the route was loaded and made in the call";
    TitleRouteArgs again;
    again.anime = ongoingTitle();
    Task<void> second = pushAnimeTitleRoute(again, stack.get());
    EXPECT_TRUE(second.isReady()) << "a second open while the route loads waits for a route of its own";
    ASSERT_TRUE(spinUntil([&] { return item("animeTitleRoute") != nullptr; }));
    EXPECT_FALSE(opened.isReady());
    EXPECT_EQ(depth(), 2) << "one route pushed";
    QQuickItem* pushed = item("animeTitleRoute");
    QMetaObject::invokeMethod(pushed, "close");
    runTask(opened);
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A title that fits is shown through the app's texts, in the chosen language.
TEST_F(AnimeDetailsPageViewTest, APlainTitleIsShownInTheAppsLanguage) {
    setAppLanguageSource([] { return QStringLiteral("en"); });
    QObject* probe = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/CopyableTitleText.qml")),
                                 {{QStringLiteral("title"), QStringLiteral("Комментарии")}});
    ASSERT_TRUE(probe);
    auto* view = qobject_cast<QQuickItem*>(probe);
    view->setWidth(600);
    EXPECT_EQ(findItem(view, "copyableTitlePlain")->property("text").toString(), QStringLiteral("Comments"));
    setAppLanguageSource({});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeDetailsPageViewTest, TitleScrollsOnlyWhenMoreThanTwoPixelsTooWide) {
    QObject* probe = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/CopyableTitleText.qml")),
                                 {{QStringLiteral("title"), QStringLiteral("Ветер над равниной")}});
    ASSERT_TRUE(probe);
    auto* view = qobject_cast<QQuickItem*>(probe);
    view->setWidth(10000);
    const double textWidth = findItem(view, "copyableTitlePlain")->implicitWidth();
    struct Case {
        double extra;
        bool scrolling;
    };
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{3, true}}) {
        view->setWidth(textWidth - c.extra);
        EXPECT_EQ(view->property("scrolling").toBool(), c.scrolling) << c.extra;
        // The scrolling copies are made only while the title scrolls.
        int copies = 0;
        test::visitObjectsBelow(probe, [&](QObject* at) {
            if (at->objectName() == QStringLiteral("copyableTitleMarqueeText")) ++copies;
        });
        EXPECT_EQ(copies, c.scrolling ? 2 : 0) << c.extra;
    }
    // A round of the scrolling title: 0.7 s speeding up and 0.7 s slowing
    // down, each on a decelerating speed curve, 18 px/s between them, over
    // the title and its 40 px gap.
    struct Phase {
        const char* name;
        int duration;       // 0: from the cruising speed
        double midway;      // share of the phase's way gone at half its time
    };
    const double round = textWidth + 40;
    double travelled = 0;
    for (const Phase phase : {Phase{"copyableTitleSpeedUp", 700, 0.3125}, Phase{"copyableTitleCruise", 0, 0.5},
                              Phase{"copyableTitleSlowDown", 700, 0.6875}}) {
        QObject* animation = probe->findChild<QObject*>(QString::fromLatin1(phase.name));
        ASSERT_TRUE(animation) << phase.name;
        const double way = animation->property("from").toDouble() - animation->property("to").toDouble();
        travelled += way;
        const int duration = animation->property("duration").toInt();
        if (phase.duration) {
            EXPECT_EQ(duration, phase.duration) << phase.name;
            EXPECT_NEAR(way, 18 * 0.7 * 2 / 3, 0.01) << phase.name;
        } else {
            EXPECT_NEAR(way / duration * 1000, 18, 0.05) << phase.name;
        }
        EXPECT_NEAR(animation->property("easing").value<QEasingCurve>().valueForProgress(0.5), phase.midway, 0.002)
            << phase.name;
    }
    EXPECT_NEAR(travelled, round, 0.01);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A short title in a wide bar: its area, and with it the tooltip and the
// copy, ends with the text; the pointer beyond it has left the title.
TEST_F(AnimeDetailsPageViewTest, AShortTitlesAreaEndsWithItsText) {
    window.resize(900, 80);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/CopyableTitleText.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("title"), QStringLiteral("Ветер над равниной")}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(800, 40));
    QQuickItem* area = nullptr;
    for (QQuickItem* child : view->childItems()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickMouseArea") == 0) area = child;
    }
    ASSERT_TRUE(area) << "the title's pointer area";
    const double textWidth = findItem(view.get(), QStringLiteral("copyableTitlePlain"))->implicitWidth();
    ASSERT_LT(textWidth, 400);
    const auto hovered = [&] { return area->property("containsMouse").toBool(); };
    QTest::mouseMove(&window, QPoint(20, 20));
    ASSERT_TRUE(spinUntil(hovered)) << "the title itself";
    QTest::mouseMove(&window, QPoint(int(textWidth) + 60, 20));
    EXPECT_TRUE(spinUntil([&] { return !hovered(); })) << "past the end of the text";
    QTest::mouseMove(&window, QPoint(20, 20));
    ASSERT_TRUE(spinUntil(hovered));
    QTest::mouseMove(&window, QPoint(20, 70));
    EXPECT_TRUE(spinUntil([&] { return !hovered(); })) << "below the bar";
    // Scrolling, the title fills its space.
    view->setWidth(textWidth - 10);
    ASSERT_TRUE(view->property("scrolling").toBool());
    EXPECT_EQ(area->width(), view->width());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// What the process holds, from /proc.
QStringList threadNames() {
    QStringList names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString());
    }
    return names;
}
// A socket's kind and ends, from the kernel's tables ("unix /path", "tcp
// 0100007F:1F90 0100007F:A2C4 state 01"), so a failure names what holds it.
QString socketOf(const QString& target) {
    if (!target.startsWith(u"socket:[")) return target;
    const QString inode = target.mid(8).chopped(1);
    for (const char* table : {"unix", "tcp", "tcp6", "udp", "udp6", "netlink"}) {
        QFile file(QStringLiteral("/proc/self/net/") + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine();  // the heading
        while (!file.atEnd()) {
            const QStringList fields = QString::fromUtf8(file.readLine()).simplified().split(u' ');
            if (qstrcmp(table, "unix") == 0 && fields.size() >= 7 && fields[6] == inode)
                return target + QStringLiteral(" unix ") + fields.value(7);
            if (qstrcmp(table, "netlink") == 0 && fields.size() >= 10 && fields[9] == inode)
                return target + QStringLiteral(" netlink protocol ") + fields[1];
            if (fields.size() >= 10 && fields[9] == inode)
                return target + u' ' + QLatin1String(table) + u' ' + fields[1] + u' ' + fields[2] +
                       QStringLiteral(" state ") + fields[3];
        }
    }
    return target;
}
QStringList descriptorTargets() {
    QStringList targets;
    const QString fds = QStringLiteral("/proc/self/fd/");
    for (const QString& fd : QDir(fds).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char target[512] = {};
        const ssize_t n = readlink(QFile::encodeName(fds + fd).constData(), target, sizeof target - 1);
        targets << (n > 0 ? socketOf(QString::fromUtf8(target, n)) : QString());
    }
    return targets;
}
// Threads but the idle workers of Qt's pools: the global one is waited for,
// the host lookups' own (at most 20) ends its idle threads 30 s after.
QStringList ownThreads() {
    QStringList names = threadNames();
    names.removeIf([](const QString& n) { return n == u"Thread (pooled)"; });
    return names;
}
// Descriptors but the eventfds every thread's event loop holds, counted above.
QStringList ownDescriptors() {
    QStringList targets = descriptorTargets();
    targets.removeIf([](const QString& t) { return t == u"anon_inode:[eventfd]"; });
    return targets;
}
// Qt names the thread each network access manager runs its exchanges on
// "QNetworkAccessManager thread" (15 characters of it here); it ends with
// its manager.
int networkThreads() {
    const QStringList names = threadNames();
    return int(std::count_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u"QNetworkAccessM"); }));
}

// A page that made a thread, a network access manager, a socket or a file
// of its own each time and kept it would show here, after the first page
// has warmed what stays for the process.
TEST_F(AnimeDetailsPageViewTest, PagesOpenedAndClosedLeaveNoThreadOrDescriptor) {
    QStringList threads, descriptors;
    for (int round = 0; round < 4; ++round) {
        open(ongoingTitle(), QSize(1280, 820));
        if (HasFatalFailure()) return;
        lookup.complete(ongoingTitle());
        ASSERT_TRUE(spinUntil([&] { return item("animeInfoTab") != nullptr && item("anime-details-tab-episodes"); }));
        route.reset();
        state = nullptr;
        // The page's exchanges (its pictures, its sources' probes) end a
        // moment after it, each with its manager's thread: nothing is
        // counted before they have.
        const auto exchangesEnded = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThreadPool::globalInstance()->waitForDone();
            return networkThreads() == 0;
        };
        ASSERT_TRUE(spinUntil(exchangesEnded, std::chrono::seconds(30)))
            << "page " << round + 1 << " left exchanges running: " << ownThreads().join(u", ").toStdString();
        if (round == 0) {
            threads = ownThreads();
            descriptors = ownDescriptors();
            continue;
        }
        // What else a page let go of (a socket, a file) is closed a moment
        // later, judged on the look that found it so: a connection opened
        // just after by what outlives the page is no page's.
        QStringList threadsNow, descriptorsNow;
        const bool released = spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            threadsNow = ownThreads();
            descriptorsNow = ownDescriptors();
            return threadsNow.size() <= threads.size() && descriptorsNow.size() <= descriptors.size();
        });
        // What is there now and was not after the first page.
        const auto added = [](QStringList now, const QStringList& before) {
            for (const QString& kept : before) now.removeOne(kept);
            return now.join(u", ").toStdString();
        };
        EXPECT_TRUE(released) << "after page " << round + 1 << ": threads " << threadsNow.join(u", ").toStdString()
                              << " (new: " << added(threadsNow, threads) << "); descriptors "
                              << descriptorsNow.join(u", ").toStdString() << " (new: "
                              << added(descriptorsNow, descriptors) << ")";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
