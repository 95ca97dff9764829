// The offline library's actions on the home screen's state: the reload
// after a delete, opening a downloaded title, the confirmed deletes (also
// one that leaves files behind) and the playlist actions, over the real
// store in a temporary folder.

#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "shell/home/catalog_screen_fakes.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;
using namespace test_fakes;

class CatalogOfflineActionsTest : public CatalogScreenTestBase {
protected:
    void SetUp() override {
        CatalogScreenTestBase::SetUp();
        fakes.online = false;
        CatalogScreenHooks::instance().openTitle = [this](QQuickItem*, CatalogTitleRoute route) -> Task<void> {
            routes << route;
            co_return;
        };
    }
    void TearDown() override {
        runTask(whenRegistryWritesIdle());
        OfflineDownloadStore::resetForTesting();
        CatalogScreenTestBase::TearDown();
    }
    void startOffline() {
        state = std::make_unique<CatalogScreenState>();
        state->start();
        ASSERT_TRUE(spinUntil([&] { return state->isOffline() && !state->offlineLibraryLoading(); }));
    }
    // An episode on disk and in the registry.
    DownloadedEpisodeEntry stored(qint64 id, qint64 index, const QString& episodeTitle = {}) {
        DownloadedEpisodeEntry e;
        e.animeId = id;
        e.animeTitle = QStringLiteral("Тайтл %1").arg(id);
        e.episodeIndex = index;
        e.episodeTitle = episodeTitle;
        e.bytes = 2048;
        e.sourceUrl = QStringLiteral("https://src/%1/%2").arg(id).arg(index);
        e.localPath = QStringLiteral("%1/anime_%2/episode_%3/video.mp4")
                          .arg(OfflineDownloadStore::downloadCacheFolderPath())
                          .arg(id)
                          .arg(index);
        e.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
        QDir().mkpath(QFileInfo(e.localPath).path());
        QFile file(e.localPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("video");
        QList<DownloadedEpisodeEntry> all = runTask(OfflineDownloadStore::loadDownloadedEpisodes());
        all << e;
        runTask(OfflineDownloadStore::saveDownloadedEpisodes(all));
        return e;
    }
    // The fake library as the store has it now.
    void syncLibrary() { fakes.library.groups = runTask(OfflineDownloadStore::loadDownloadedGroups()); }
    static DownloadedAnimeGroup groupOf(qint64 id, QList<qint64> indexes) {
        DownloadedAnimeGroup g;
        g.animeId = id;
        g.title = QStringLiteral("Тайтл %1").arg(id);
        for (qint64 i : indexes) g.episodes << DownloadedEpisodeEntry{.animeId = id, .episodeIndex = i};
        return g;
    }

    struct ShownViews {
        test::QmlTestLoader loader;
        QQuickWindow window;
        std::vector<std::unique_ptr<QQuickItem>> views;  // gone before the window
    };
    // The library views on the screen's state, each 560 wide, in a shown
    // 600 × 800 window; a view that does not load records a failure.
    std::unique_ptr<ShownViews> showViews(std::initializer_list<const char*> files) {
        auto shown = std::make_unique<ShownViews>();
        shown->loader.engine().addImportPath(QStringLiteral("qrc:/"));
        shown->window.resize(600, 800);
        shown->window.show();
        for (const char* file : files) {
            QQmlComponent component(&shown->loader.engine(),
                                    QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/") + file));
            std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
                component.createWithInitialProperties({{"screenState", QVariant::fromValue(state.get())}})));
            EXPECT_TRUE(view) << file << ": " << component.errorString().toStdString();
            if (!view) return nullptr;
            view->setParentItem(shown->window.contentItem());
            view->setWidth(560);
            shown->views.push_back(std::move(view));
        }
        return shown;
    }

    QList<CatalogTitleRoute> routes;
};

TEST_F(CatalogOfflineActionsTest, TheReloadAfterADeleteClampsThePageAndDropsGoneFolders) {
    for (qint64 id = 1; id <= 9; ++id) fakes.library.groups << groupOf(id, {0});
    startOffline();
    state->setOfflinePageIndex(2);
    state->setDownloadFolderExpanded(3, true);
    state->setDownloadFolderExpanded(8, true);
    fakes.library.groups = {groupOf(1, {0}), groupOf(3, {0}), groupOf(5, {0}), groupOf(7, {0}), groupOf(9, {0})};
    EXPECT_EQ(runTask(state->reloadOfflineLibraryAfterDelete()).size(), 5);
    EXPECT_EQ(state->offlinePageIndex(), 1);
    EXPECT_EQ(state->expandedDownloadFolders(), QSet<qint64>{3});
    fakes.library.groups.clear();
    runTask(state->reloadOfflineLibraryAfterDelete());
    EXPECT_EQ(state->offlinePageIndex(), 0);
    EXPECT_TRUE(state->expandedDownloadFolders().isEmpty());
}

TEST_F(CatalogOfflineActionsTest, OpensADownloadedTitleWhereItsProgressStands) {
    stored(7, 4);
    stored(7, 1);
    stored(7, 2);
    syncLibrary();
    startOffline();
    const DownloadedAnimeGroup group = state->downloadedGroups().first();
    const int loads = fakes.libraryLoads;

    runTask(state->openDownloadedTitle(group));
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0].initialTab, 1);
    EXPECT_EQ(routes[0].initialEpisodeIndex, 1) << "the lowest downloaded episode";
    EXPECT_FALSE(routes[0].startPositionSeconds);
    EXPECT_TRUE(routes[0].startWatching && routes[0].playDownloaded && routes[0].offlineMode);
    EXPECT_FALSE(routes[0].fromTitleCache);
    EXPECT_EQ(routes[0].anime.episodes().size(), 5);
    EXPECT_EQ(routes[0].anime.episodes()[2].link, "https://src/7/2");
    EXPECT_EQ(fakes.libraryLoads, loads + 1) << "the library reloads after the page closes";

    // Progress on index 2 at 754 s, newer than on index 4; one of another title.
    fakes.library.progress = {OfflineEpisodeProgress{.animeId = 7, .episodeIndex = 4, .positionSeconds = 10,
                                                     .updatedAtMs = 100},
                              OfflineEpisodeProgress{.animeId = 7, .episodeIndex = 2, .positionSeconds = 754,
                                                     .updatedAtMs = 200},
                              OfflineEpisodeProgress{.animeId = 8, .episodeIndex = 1, .updatedAtMs = 900}};
    runTask(state->loadOfflineLibrary());
    runTask(state->openDownloadedTitle(group));
    EXPECT_EQ(routes[1].initialEpisodeIndex, 2);
    EXPECT_EQ(routes[1].startPositionSeconds, 754);
    runTask(state->openDownloadedTitle(group, 4));
    EXPECT_EQ(routes[2].startPositionSeconds, 10);
    runTask(state->openDownloadedTitle(DownloadedAnimeGroup{}));
    EXPECT_EQ(routes.size(), 3) << "a group without episodes opens nothing";
}

TEST_F(CatalogOfflineActionsTest, DeletesOnlyWhenConfirmedAndReportsFilesLeftBehind) {
    const DownloadedEpisodeEntry first = stored(5, 0);
    const DownloadedEpisodeEntry second = stored(5, 1, QStringLiteral(" "));
    syncLibrary();
    startOffline();
    QStringList asked;
    QObject::connect(state.get(), &CatalogScreenState::offlineDeletionConfirmRequested,
                     [&](const QString& title, const QString&) { asked << title; });

    Task<bool> refused = state->confirmDeleteDownloadedEpisode(first);
    ASSERT_EQ(asked, QStringList{"Удалить серию"});
    state->answerOfflineDeletion(false);
    EXPECT_FALSE(runTask(refused));
    EXPECT_EQ(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).size(), 2);

    Task<bool> confirmed = state->confirmDeleteDownloadedEpisode(first);
    state->answerOfflineDeletion(true);
    EXPECT_TRUE(runTask(confirmed));
    EXPECT_FALSE(QFileInfo::exists(first.localPath));
    EXPECT_EQ(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).size(), 1);

    // The folder cannot go: the registry lost the episode, so the library
    // reloads, but the delete does not count as done.
    OfflineDownloadStore::setFolderRemoverForTesting([](const QString&) { return false; });
    const int loads = fakes.libraryLoads;
    Task<bool> halfway = state->confirmDeleteDownloadedTitle(state->downloadedGroups().first());
    ASSERT_EQ(asked.last(), "Удалить аниме");
    state->answerOfflineDeletion(true);
    EXPECT_FALSE(runTask(halfway));
    EXPECT_EQ(fakes.libraryLoads, loads + 1);
    EXPECT_TRUE(QFileInfo::exists(second.localPath));
}

TEST_F(CatalogOfflineActionsTest, PlaylistsAreCreatedOnlyWithANameAndTheTitleJoinsOnce) {
    stored(3, 0);
    syncLibrary();
    startOffline();
    int dialogs = 0;
    QObject::connect(state.get(), &CatalogScreenState::newPlaylistRequested, [&] { ++dialogs; });

    Task<void> blank = state->createOfflinePlaylist();
    state->answerNewPlaylist(QStringLiteral("   "));
    runTask(blank);
    Task<void> dismissed = state->createOfflinePlaylist();
    state->answerNewPlaylist(QVariant());
    runTask(dismissed);
    EXPECT_TRUE(runTask(OfflineDownloadStore::readPlaylists()).isEmpty());

    Task<void> made = state->createOfflinePlaylist(state->downloadedGroups().first());
    state->answerNewPlaylist(QStringLiteral("  В  дорогу "));
    runTask(made);
    EXPECT_EQ(dialogs, 3);
    const QList<OfflinePlaylist> playlists = runTask(OfflineDownloadStore::readPlaylists());
    ASSERT_EQ(playlists.size(), 1);
    EXPECT_EQ(playlists[0].title, "В дорогу");
    EXPECT_EQ(playlists[0].animeIds, QList<qint64>{3});

    fakes.library.playlists = playlists;
    runTask(state->loadOfflineLibrary());
    const QVariantList tiles = state->offlinePlaylistTilesValue();
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].toMap().value("subtitle").toString(), "1 тайтлов • 1 серий скачано");

    int closes = 0;
    QObject::connect(state.get(), &CatalogScreenState::offlinePlaylistSheetCloseRequested, [&] { ++closes; });
    runTask(state->_removeTitleFromOfflinePlaylist(3, playlists[0].id));
    EXPECT_TRUE(runTask(OfflineDownloadStore::readPlaylists())[0].animeIds.isEmpty());
    runTask(state->_deleteOfflinePlaylist(playlists[0].id));
    EXPECT_TRUE(runTask(OfflineDownloadStore::readPlaylists()).isEmpty());
    EXPECT_EQ(closes, 2);
}

TEST_F(CatalogOfflineActionsTest, TheLibraryViewsLoadWithTheirKeys) {
    stored(4, 0, QStringLiteral(" "));
    syncLibrary();
    startOffline();
    state->setDownloadFolderExpanded(4, true);
    runTask(state->reloadOfflineLibraryAfterDelete());
    const QVariantMap folder = state->downloadsManageFoldersValue().first().toMap();
    EXPECT_EQ(folder.value("episodes").toList().first().toMap().value("title").toString(),
              translateKeyedText(QStringLiteral("episode_short")) + " 1");
    EXPECT_EQ(state->downloadsManageSubtitle(), "1 " + translateKeyedText("downloaded_anime_count") + " · 2.00 КБ");

    const auto shown = showViews({"DownloadsManageList.qml", "OfflinePlaylistsSection.qml"});
    ASSERT_TRUE(shown);
    QQuickWindow& window = shown->window;
    const auto& views = shown->views;
    ASSERT_TRUE(spinUntil([&] { return test::findItem(window.contentItem(), "offline-downloads-manage-4"); }));
    EXPECT_TRUE(test::findItem(window.contentItem(), "offline-downloads-delete-episode-4-0"));
    EXPECT_TRUE(test::findItem(window.contentItem(), "offline-playlist-suggestion-1"));

    // A playlist with the title: its tile, and its sheet with the poster row.
    const OfflinePlaylist playlist = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("Дорога")));
    runTask(OfflineDownloadStore::addTitleToPlaylist(4, playlist.id));
    fakes.library.playlists = runTask(OfflineDownloadStore::readPlaylists());
    runTask(state->loadOfflineLibrary());
    ASSERT_TRUE(spinUntil([&] { return test::findItem(window.contentItem(), "offline-playlist-" + playlist.id); }));
    QObject* sheet = views[1]->findChild<QObject*>(QStringLiteral("offline-playlist-sheet"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, playlist.id), Q_ARG(QVariant, playlist.title));
    ASSERT_TRUE(spinUntil([&] { return test::findItem(window.contentItem(), "offline-playlist-remove-4"); }));
    EXPECT_TRUE(test::findItem(window.contentItem(), "poster-thumbnail"));
    EXPECT_TRUE(shown->loader.warnings().isEmpty()) << shown->loader.warnings().join('\n').toStdString();
}

// A delete or remove button inside a row that opens its title on a tap is
// the button's alone: one press, one action.
TEST_F(CatalogOfflineActionsTest, TheRowsButtonsTakeTheirPressAlone) {
    stored(4, 0);
    syncLibrary();
    const OfflinePlaylist playlist = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("Дорога")));
    runTask(OfflineDownloadStore::addTitleToPlaylist(4, playlist.id));
    fakes.library.playlists = runTask(OfflineDownloadStore::readPlaylists());
    startOffline();
    state->setDownloadFolderExpanded(4, true);
    QStringList asked;
    QObject::connect(state.get(), &CatalogScreenState::offlineDeletionConfirmRequested,
                     [&](const QString& title, const QString&) { asked << title; });

    const auto shown = showViews({"DownloadsManageList.qml", "OfflinePlaylistsSection.qml"});
    ASSERT_TRUE(shown);
    QQuickWindow& window = shown->window;
    const auto& views = shown->views;
    views[1]->setY(400);
    QSignalSpy episodeTaps(views[0].get(), SIGNAL(episodeTapped(QVariant,QVariant)));
    ASSERT_TRUE(episodeTaps.isValid());
    QObject* sheet = views[1]->findChild<QObject*>(QStringLiteral("offline-playlist-sheet"));
    ASSERT_TRUE(sheet);
    const auto find = [&](const QString& name) { return test::findItem(window.contentItem(), name); };
    ASSERT_TRUE(spinUntil([&] { return find("offline-downloads-delete-episode-4-0"); }));

    struct Case {
        const char* button;
        QString question;  // asked by the button, empty for none
    };
    const Case cases[] = {
        {"offline-downloads-delete-episode-4-0", QStringLiteral("Удалить серию")},
        {"offline-downloads-delete-title-4", QStringLiteral("Удалить аниме")},
        {"offline-playlist-remove-4", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const bool inSheet = QByteArray(c.button).startsWith("offline-playlist");
        if (inSheet) {
            QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, playlist.id), Q_ARG(QVariant, playlist.title));
            ASSERT_TRUE(spinUntil([&] { return find(c.button) && find(c.button)->isVisible(); }));
        }
        asked.clear();
        ASSERT_TRUE(test::clickFound(window, [&] { return find(c.button); }));
        if (!c.question.isEmpty()) {
            ASSERT_TRUE(spinUntil([&] { return !asked.isEmpty(); }));
            EXPECT_EQ(asked, QStringList{c.question});
            state->answerOfflineDeletion(false);
        }
        EXPECT_EQ(episodeTaps.count(), 0) << "the row's own tap also ran";
        EXPECT_TRUE(find("offline-downloads-delete-episode-4-0")) << "the folder folded on the button's press";
        if (inSheet) {
            ASSERT_TRUE(spinUntil([&] { return runTask(OfflineDownloadStore::readPlaylists())[0].animeIds.isEmpty(); }));
            ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        }
    }
    EXPECT_TRUE(routes.isEmpty()) << "a button opened its row's title";

    // The row itself still opens its title.
    QQuickItem* button = find("offline-downloads-delete-episode-4-0");
    ASSERT_TRUE(button);
    ASSERT_TRUE(test::click(window, button->parentItem(), QPointF(60, button->parentItem()->height() / 2)));
    EXPECT_EQ(episodeTaps.count(), 1);
    ASSERT_TRUE(spinUntil([&] { return routes.size() == 1; }));
    EXPECT_TRUE(shown->loader.warnings().isEmpty()) << shown->loader.warnings().join('\n').toStdString();
}

// A playlist longer than the sheet's 72 % of the screen scrolls inside it,
// a divider between its rows: its last title can be reached and removed.
TEST_F(CatalogOfflineActionsTest, ALongPlaylistScrollsInsideItsSheet) {
    constexpr int kTitles = 12;
    for (qint64 id = 1; id <= kTitles; ++id) stored(id, 0);
    syncLibrary();
    const OfflinePlaylist playlist = runTask(OfflineDownloadStore::createPlaylist(QStringLiteral("Дорога")));
    for (qint64 id = 1; id <= kTitles; ++id) runTask(OfflineDownloadStore::addTitleToPlaylist(id, playlist.id));
    fakes.library.playlists = runTask(OfflineDownloadStore::readPlaylists());
    startOffline();

    const auto shown = showViews({"OfflinePlaylistsSection.qml"});
    ASSERT_TRUE(shown);
    QQuickWindow& window = shown->window;
    QQuickItem* view = shown->views[0].get();
    QObject* sheetObject = view->findChild<QObject*>(QStringLiteral("offline-playlist-sheet"));
    ASSERT_TRUE(sheetObject);
    QMetaObject::invokeMethod(sheetObject, "show", Q_ARG(QVariant, playlist.id), Q_ARG(QVariant, playlist.title));
    const auto find = [&](const QString& name) { return test::findItem(window.contentItem(), name); };
    ASSERT_TRUE(spinUntil([&] { return find("offline-playlist-remove-1"); }));
    ASSERT_TRUE(test::settledCentre(window, find("offline-playlist-remove-1")));
    EXPECT_LE(sheetObject->property("height").toReal(), 0.72 * window.height() + 0.5);

    // The list that holds the last title scrolled to its end, as its own
    // scroll bar or wheel would take it.
    const QString last = QStringLiteral("offline-playlist-remove-%1").arg(kTitles);
    ASSERT_TRUE(spinUntil([&] { return find(last); }));
    for (QQuickItem* up = find(last)->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable")) continue;
        up->setProperty("contentY", std::max(0.0, up->property("contentHeight").toReal() - up->height()));
        break;
    }
    QQuickItem* button = find(last);
    ASSERT_TRUE(test::settledCentre(window, button));
    const QRectF rect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_LE(rect.bottom(), window.height()) << "the last title lies off the screen";
    // Every row but the first starts with a divider.
    int dividers = 0;
    const std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        if (item->objectName() == QStringLiteral("offline-playlist-divider") && item->isVisible()) ++dividers;
        for (QQuickItem* child : item->childItems()) count(child);
    };
    count(window.contentItem());
    EXPECT_GT(dividers, 0);
    ASSERT_TRUE(test::click(window, button));
    ASSERT_TRUE(spinUntil([&] { return !runTask(OfflineDownloadStore::readPlaylists())[0].animeIds.contains(kTitles); }));

    EXPECT_TRUE(shown->loader.warnings().isEmpty()) << shown->loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::home
