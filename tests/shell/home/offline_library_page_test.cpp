// The offline library page: its plain rules as tables, then the state's
// search, continue watching, clearing, the legacy notice and the way back
// online over the real store in a temporary folder, and the page's views.

#include "core/async/clock.h"
#include "core/downloads/device_storage.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "shell/home/catalog_screen_fakes.h"
#include "shell/home/offline_library_rules.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;
using namespace test_fakes;
using namespace std::chrono_literals;

DownloadedAnimeGroup group(qint64 id, const QString& title, qint64 downloadedAtMs = 0, QList<qint64> episodes = {0}) {
    DownloadedAnimeGroup g;
    g.animeId = id;
    g.title = title;
    for (qint64 index : episodes) {
        g.episodes << DownloadedEpisodeEntry{.animeId = id, .episodeIndex = index, .downloadedAtMs = downloadedAtMs};
    }
    return g;
}

QList<DownloadedAnimeGroup> groups(int count) {
    QList<DownloadedAnimeGroup> out;
    for (int i = 1; i <= count; ++i) out << group(i, QStringLiteral("Тайтл %1").arg(i), i);
    return out;
}

QList<qint64> offlineIdsOf(const QList<DownloadedAnimeGroup>& list) {
    QList<qint64> ids;
    for (const DownloadedAnimeGroup& g : list) ids << g.animeId;
    return ids;
}

class OfflineLibraryRulesTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([] { return QStringLiteral("ru"); }); }
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(OfflineLibraryRulesTest, DownloadTimesCountCalendarDays) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const auto at = [&](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), berlin); };
    const QString today = translateKeyedText("today_at") + ' ';
    const QString yesterday = translateKeyedText("yesterday_at") + ' ';
    const QString daysAgo = ' ' + translateKeyedText("days_ago");
    struct Case {
        const char* name;
        QDateTime moment;  // invalid: the raw value below
        qint64 raw;
        QDateTime now;
        QString expected;
    };
    const QDateTime noon = at(2024, 6, 12, 12, 0);
    const QList<Case> cases = {
        {"not recorded", {}, 0, noon, translateKeyedText("recently")},
        {"negative", {}, -5, noon, translateKeyedText("recently")},
        {"earlier today", at(2024, 6, 12, 0, 5), 0, noon, today + "00:05"},
        {"in the future", at(2024, 6, 14, 9, 30), 0, noon, today + "09:30"},
        {"23:59 yesterday", at(2024, 6, 11, 23, 59), 0, noon, yesterday + "23:59"},
        // 31 March 2024 lasts 23 h in Berlin: still yesterday the next morning.
        {"over a 23 h day", at(2024, 3, 31, 10, 0), 0, at(2024, 4, 1, 9, 0), yesterday + "10:00"},
        {"over a 25 h day", at(2024, 10, 26, 22, 0), 0, at(2024, 10, 28, 0, 30), "2" + daysAgo},
        {"six days", at(2024, 6, 6, 23, 0), 0, noon, "6" + daysAgo},
        {"seven days", at(2024, 6, 5, 8, 0), 0, noon, "05.06.2024"},
    };
    for (const Case& c : cases) {
        const qint64 ms = c.moment.isValid() ? c.moment.toMSecsSinceEpoch() : c.raw;
        EXPECT_EQ(formatDownloadedAgo(ms, c.now), c.expected) << c.name;
    }
}

TEST_F(OfflineLibraryRulesTest, PagesOrderAndCounts) {
    struct Case {
        int titles;
        int pageIndex;
        int pages;
        int current;
        int lastPageSize;
    };
    for (const Case c : {Case{0, 0, 0, 0, 0}, Case{0, 3, 0, 0, 0}, Case{4, 0, 1, 0, 4}, Case{5, 0, 2, 0, 1},
                         Case{5, 3, 2, 1, 1}, Case{9, -2, 3, 0, 1}, Case{8, 1, 2, 1, 4}}) {
        const QList<DownloadedAnimeGroup> titles = groups(c.titles);
        EXPECT_EQ(libraryPageCount(c.titles), c.pages) << c.titles;
        EXPECT_EQ(currentLibraryPage(c.titles, c.pageIndex), c.current) << c.titles << " at " << c.pageIndex;
        const auto pages = splitLibraryPages(titles);
        ASSERT_EQ(pages.size(), c.pages);
        if (c.pages > 0) EXPECT_EQ(pages.last().size(), c.lastPageSize);
    }
    // Newest download first; equal times by the lower-cased title; a title
    // without recorded times last.
    const QList<DownloadedAnimeGroup> sorted = sortedOfflineGroups(
        {group(1, "бета", 100), group(2, "Альфа", 100), group(3, "Гамма", 0), group(4, "дельта", 300)});
    EXPECT_EQ(offlineIdsOf(sorted), (QList<qint64>{4, 2, 1, 3}));
}

TEST_F(OfflineLibraryRulesTest, SearchFoldsAndMatchesTitlesOrIds) {
    EXPECT_EQ(foldOfflineSearchText("  ЁЖИК Всё "), "ежик все");
    const QList<DownloadedAnimeGroup> titles = {group(5712, "Наруто"), group(3, "Ёжик в тумане"), group(44, "Ежик")};
    struct Case {
        const char* query;
        QList<qint64> ids;
    };
    for (const Case& c : {Case{"ЁЖ", {3, 44}}, Case{"57", {5712}}, Case{"   ", {5712, 3, 44}}, Case{"тума", {3}},
                          Case{"нет такого", {}}}) {
        EXPECT_EQ(offlineIdsOf(filterOfflineGroups(titles, QString::fromUtf8(c.query))), c.ids) << c.query;
    }
}

TEST_F(OfflineLibraryRulesTest, PositionsAndProgress) {
    for (const auto& [seconds, text] : std::vector<std::pair<qint64, QString>>{
             {-3, "0:00"}, {0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {3725, "1:02:05"}, {36000, "10:00:00"}}) {
        EXPECT_EQ(formatOfflinePosition(seconds), text) << seconds;
    }
    struct Case {
        qint64 position, duration;
        int percent;
    };
    for (const Case c : {Case{0, 0, 0}, Case{50, 0, 0}, Case{150, 100, 100}, Case{1, 3, 33}, Case{-5, 100, 0}}) {
        EXPECT_EQ(offlineProgressPercent({.positionSeconds = c.position, .durationSeconds = c.duration}), c.percent)
            << c.position << "/" << c.duration;
    }
}

TEST_F(OfflineLibraryRulesTest, StorageFigures) {
    constexpr qint64 GiB = 1024LL * 1024 * 1024;
    struct Case {
        const char* name;
        std::optional<DeviceStorageInfo> device;
        qint64 offline;
        qint64 total, used, free;
        double fraction;
    };
    for (const Case& c : {
             Case{"no device figures", std::nullopt, 3 * GiB, 32 * GiB, 3 * GiB, 29 * GiB, 3.0 / 32},
             Case{"more downloads than the default", std::nullopt, 40 * GiB, 32 * GiB, 40 * GiB, 0, 1},
             Case{"device figures", DeviceStorageInfo{100, 60, 40}, 10, 100, 40, 60, 0.4},
             Case{"a total of 0", DeviceStorageInfo{0, 0, 0}, 10, 0, 0, 0, 0},
             Case{"a negative total", DeviceStorageInfo{-1, 5, 5}, 10, -1, 5, 5, 0},
         }) {
        const OfflineStorageFigures f = offlineStorageFigures(c.device, c.offline);
        EXPECT_EQ(f.totalBytes, c.total) << c.name;
        EXPECT_EQ(f.usedBytes, c.used) << c.name;
        EXPECT_EQ(f.freeBytes, c.free) << c.name;
        EXPECT_DOUBLE_EQ(f.fillFraction, c.fraction) << c.name;
    }
}

class OfflineLibraryPageTest : public CatalogScreenTestBase {
protected:
    // Before any window of the suite is made.
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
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
    void makeState(std::optional<CatalogScreenServices> services = std::nullopt) {
        if (services) CatalogScreenServices::setForTesting(*services);
        state = std::make_unique<CatalogScreenState>();
        QObject::connect(state.get(), &CatalogScreenState::offlineNoticeShown,
                         [this](const QString& text) { notices << text; });
    }
    void startOffline(std::optional<CatalogScreenServices> services = std::nullopt) {
        makeState(services);
        state->start();
        ASSERT_TRUE(spinUntil([&] { return state->isOffline() && !state->offlineLibraryLoading(); }));
    }
    DownloadedEpisodeEntry stored(qint64 id, qint64 index, qint64 schema = kCurrentDownloadSchemaVersion) {
        DownloadedEpisodeEntry e;
        e.animeId = id;
        e.animeTitle = QStringLiteral("Тайтл %1").arg(id);
        e.episodeIndex = index;
        e.bytes = 2048;
        e.sourceUrl = QStringLiteral("https://src/%1/%2").arg(id).arg(index);
        e.localPath = QStringLiteral("%1/anime_%2/episode_%3/video.mp4")
                          .arg(OfflineDownloadStore::downloadCacheFolderPath())
                          .arg(id)
                          .arg(index);
        e.downloadSchemaVersion = schema;
        QDir().mkpath(QFileInfo(e.localPath).path());
        QFile file(e.localPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("video");
        QList<DownloadedEpisodeEntry> all = runTask(OfflineDownloadStore::loadDownloadedEpisodes());
        all << e;
        runTask(OfflineDownloadStore::saveDownloadedEpisodes(all));
        return e;
    }
    void syncLibrary() { fakes.library.groups = runTask(OfflineDownloadStore::loadDownloadedGroups()); }
    // The page over the state in a shown 900 × 1000 window; null (a failure
    // recorded) when it does not load.
    std::unique_ptr<QQuickItem> showPage(test::QmlTestLoader& loader, QQuickWindow& window) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(900, 1000);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl("qrc:/Quorvinel/Shell/Home/OfflineLibraryPage.qml"));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"screenState", QVariant::fromValue(state.get())}})));
        if (!page) {
            ADD_FAILURE() << component.errorString().toStdString();
            return page;
        }
        page->setParentItem(window.contentItem());
        page->setWidth(900);
        return page;
    }
    static void settle() { test::spinFor(10ms); }

    QList<CatalogTitleRoute> routes;
    QStringList notices;
};

TEST_F(OfflineLibraryPageTest, TheSearchFiltersCountsAndReturnsToTheFirstPage) {
    fakes.library.groups = groups(9);
    fakes.library.groups[1].title = "Ёжик";
    fakes.library.groups[6].title = "ежик в тумане";
    startOffline();
    state->setOfflinePageFromView(2);
    EXPECT_EQ(state->currentOfflinePage(), 2);
    int resets = 0;
    QObject::connect(state.get(), &CatalogScreenState::offlinePagerResetRequested, [&] { ++resets; });

    state->offlineSearchChanged("  ЁЖ ");
    EXPECT_EQ(state->offlineSearchQuery(), "ЁЖ");
    EXPECT_EQ(state->offlinePageIndex(), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(state->offlineMatchCount(), 2);
    EXPECT_EQ(state->offlineTitleCount(), 9);
    EXPECT_EQ(offlineIdsOf(state->filteredOfflineGroups()), (QList<qint64>{7, 2})) << "library order kept";
    state->offlineSearchChanged("ЁЖ  ");
    EXPECT_EQ(resets, 1) << "the same query after trimming changes nothing";

    state->closeOfflineSearch("ЁЖ");
    EXPECT_TRUE(state->offlineSearchQuery().isEmpty());
    EXPECT_FALSE(state->offlineSearchOpen());
    EXPECT_EQ(state->offlineMatchCount(), 9);
    EXPECT_EQ(state->offlineLibraryPagesValue().size(), 3);
}

TEST_F(OfflineLibraryPageTest, ContinueWatchingKeepsDownloadedEpisodesAndReportsGoneTitles) {
    fakes.library.groups = {group(1, "Один", 5, {0, 1}), group(2, "Два", 9, {0})};
    for (int i = 0; i < 12; ++i) {
        fakes.library.progress << OfflineEpisodeProgress{.animeId = 1, .episodeIndex = i % 2, .positionSeconds = 3725,
                                                         .durationSeconds = 0, .updatedAtMs = 100 - i};
    }
    fakes.library.progress.prepend(OfflineEpisodeProgress{.animeId = 2, .episodeIndex = 4, .updatedAtMs = 200});
    startOffline();
    const QVariantList cards = state->offlineContinueCardsValue();
    ASSERT_EQ(cards.size(), 10) << "the deleted episode 2:4 is left out, then the first ten";
    const QVariantMap first = cards[0].toMap();
    EXPECT_EQ(first["title"].toString(), "Один");
    EXPECT_EQ(first["episode"].toString(), "1 серия");
    EXPECT_EQ(first["percent"].toInt(), 0);
    EXPECT_EQ(first["time"].toString(), "1:02:05 / 0:00");

    runTask(state->openOfflineProgressEntry(fakes.library.progress[1]));
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0].initialEpisodeIndex, 0);
    EXPECT_EQ(routes[0].startPositionSeconds, 3725);

    // The title went since the page was built.
    const int loads = fakes.libraryLoads;
    runTask(state->openOfflineProgressEntry(OfflineEpisodeProgress{.animeId = 77, .episodeIndex = 0}));
    EXPECT_EQ(notices.last(), "Серия больше не найдена в оффлайн-библиотеке");
    EXPECT_EQ(fakes.libraryLoads, loads + 1);
    EXPECT_EQ(routes.size(), 1);
}

TEST_F(OfflineLibraryPageTest, ClearingAllCancelsJobsAsksFirstAndReloadsAfterAFailure) {
    stored(3, 0);
    stored(4, 1);
    syncLibrary();
    fakes.library.playlists = {OfflinePlaylist{.id = "p", .title = "P", .animeIds = {3}}};
    startOffline();
    state->setDownloadFolderExpanded(3, true);
    int cancels = 0;
    OfflineDownloadStore::setDownloadJobCanceller([&](std::optional<qint64> animeId) -> Task<void> {
        EXPECT_FALSE(animeId) << "every job";
        ++cancels;
        co_return;
    });
    int questions = 0;
    QObject::connect(state.get(), &CatalogScreenState::clearAllDownloadsConfirmRequested, [&] { ++questions; });

    Task<bool> refused = state->clearAllDownloads();
    state->answerClearAllDownloads(false);
    EXPECT_FALSE(runTask(refused));
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).size(), 2);

    // A folder that cannot go: the keys are gone already, so the library is
    // read again before the failure is told.
    OfflineDownloadStore::setFolderRemoverForTesting([](const QString&) { return false; });
    fakes.library = {};
    const int loads = fakes.libraryLoads;
    Task<bool> failing = state->clearAllDownloads();
    state->answerClearAllDownloads(true);
    EXPECT_FALSE(runTask(failing));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(fakes.libraryLoads, loads + 1);
    EXPECT_TRUE(state->downloadedGroups().isEmpty());
    EXPECT_TRUE(notices.last().startsWith("Не удалось удалить")) << notices.last().toStdString();

    OfflineDownloadStore::setFolderRemoverForTesting(nullptr);
    stored(5, 0);
    syncLibrary();
    runTask(state->loadOfflineLibrary());
    state->setOfflinePageFromView(0);
    Task<bool> cleared = state->clearAllDownloads();
    state->answerClearAllDownloads(true);
    EXPECT_TRUE(runTask(cleared));
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(state->downloadedGroups().isEmpty() && state->offlinePlaylists().isEmpty());
    EXPECT_EQ(state->offlineTotalBytes(), 0);
    EXPECT_FALSE(state->deviceStorage());
    EXPECT_TRUE(state->expandedDownloadFolders().isEmpty());
    EXPECT_EQ(notices.last(), translateKeyedText("downloads_cleared"));
    EXPECT_FALSE(QFileInfo::exists(OfflineDownloadStore::downloadCacheFolderPath() + "/anime_5"));
    const QVariantMap snapshot = state->offlineLibrarySnapshot();
    EXPECT_EQ(snapshot["count"].toInt(), 0);
    EXPECT_EQ(snapshot["line"].toString(), "0 " + translateKeyedText("downloaded_anime_count") + " · 0 Б");
}

TEST_F(OfflineLibraryPageTest, AClearEndingAfterTheScreenClosedStillCounts) {
    stored(3, 0);
    syncLibrary();
    startOffline();
    Completer<void> cancelled;
    OfflineDownloadStore::setDownloadJobCanceller([&](std::optional<qint64>) { return cancelled.task(); });
    Task<bool> clearing = state->clearAllDownloads(false);
    state->dispose();
    cancelled.complete();
    EXPECT_TRUE(runTask(clearing));
    EXPECT_TRUE(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(OfflineLibraryPageTest, TheLegacyNoticeComesOnceAfterItsDelayAndClearsWithoutASecondQuestion) {
    for (const bool deleteAll : {true, false}) {
        SCOPED_TRACE(deleteAll ? "delete_and_redownload" : "Понятно");
        runTask(prefs()->remove(OfflineDownloadStore::kLegacyNoticeShownKey));
        stored(8, 0, 104);
        syncLibrary();
        test::FakeClock clock;
        int asked = 0;
        int questions = 0;
        makeState();
        QObject::connect(state.get(), &CatalogScreenState::legacyDownloadsNoticeRequested, [&] { ++asked; });
        QObject::connect(state.get(), &CatalogScreenState::clearAllDownloadsConfirmRequested, [&] { ++questions; });
        state->start();
        ASSERT_TRUE(spinUntil([&] { return state->isOffline() && !state->offlineLibraryLoading(); }));
        settle();
        clock.advance(259ms);
        settle();
        EXPECT_EQ(asked, 0);
        clock.advance(1ms);
        ASSERT_TRUE(spinUntil([&] { return asked == 1; }));
        EXPECT_NE(prefs()->getBool(OfflineDownloadStore::kLegacyNoticeShownKey), true) << "not before the answer";
        runTask(state->loadOfflineLibrary());
        clock.advance(500ms);
        settle();
        EXPECT_EQ(asked, 1) << "a second load while it shows asks nothing";

        state->answerLegacyDownloadsNotice(deleteAll);
        ASSERT_TRUE(spinUntil([&] { return prefs()->getBool(OfflineDownloadStore::kLegacyNoticeShownKey) == true; }));
        if (deleteAll) {
            ASSERT_TRUE(spinUntil([&] { return notices.contains(translateKeyedText("downloads_cleared")); }));
        }
        runTask(whenRegistryWritesIdle());
        settle();
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).isEmpty(), deleteAll);
        EXPECT_EQ(notices.contains(translateKeyedText("downloads_cleared")), deleteAll);

        syncLibrary();
        if (!deleteAll) {
            runTask(state->loadOfflineLibrary());
            clock.advance(500ms);
            settle();
            EXPECT_EQ(asked, 1) << "shown once";
        }
        state.reset();
        notices.clear();
    }
}

TEST_F(OfflineLibraryPageTest, ReturningOnlineChecksOnceWithinFiveSeconds) {
    auto fakeClock = std::make_unique<test::FakeClock>();
    test::FakeClock& clock = *fakeClock;
    std::optional<Completer<bool>> probe;
    int probes = 0;
    CatalogScreenServices services = fakes.make();
    services.probeNetwork = [&](std::chrono::milliseconds limit) {
        EXPECT_EQ(limit, 5000ms);
        ++probes;
        probe.emplace();
        return probe->task();
    };
    startOffline(services);

    // No answer within 5 s: offline mode stays. A second press meanwhile
    // starts nothing.
    Task<void> first = state->returnOnline();
    EXPECT_TRUE(state->offlineNetworkCheckRunning());
    Task<void> second = state->returnOnline();
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(probes, 1);
    clock.advance(4999ms);
    settle();
    EXPECT_FALSE(first.isReady());
    clock.advance(1ms);
    runTask(first);
    EXPECT_TRUE(state->isOffline());
    EXPECT_EQ(state->lastOnlineStatus(), CatalogScreenState::OnlineStatus::No);
    EXPECT_FALSE(state->offlineNetworkCheckRunning());
    EXPECT_EQ(notices.last(), "Сеть пока недоступна. Оффлайн режим оставлен включенным.");

    // Closed during the check: nothing changes afterwards.
    Task<void> closed = state->returnOnline();
    state->dispose();
    probe->complete(true);
    runTask(closed);
    EXPECT_TRUE(state->isOffline());
    EXPECT_EQ(notices.size(), 1);
    state.reset();

    // Reached: offline mode ends and the section loads.
    fakeClock.reset();
    startOffline(services);
    fakes.online = true;
    Task<void> back = state->returnOnline();
    probe->complete(true);
    // Every page asked for so far gets the same answer.
    ASSERT_TRUE(spinUntil([&] {
        while (!fakes.pending.empty()) fakes.answer(run(1, 3));
        return back.isReady();
    }));
    runTask(back);
    EXPECT_FALSE(state->isOffline());
    EXPECT_TRUE(state->headerVisible());
    EXPECT_FALSE(state->hasError());
    EXPECT_EQ(state->lastOnlineStatus(), CatalogScreenState::OnlineStatus::Yes);
    EXPECT_EQ(notices.last(), "Сеть найдена. Возвращаемся в онлайн.");
    EXPECT_EQ(state->shownItems().size(), 3);
    EXPECT_FALSE(state->offlineNetworkCheckRunning());
}

TEST_F(OfflineLibraryPageTest, ThePageShowsItsPanelsAndSheets) {
    const qint64 now = clock::nowMs();
    fakes.library.groups = {group(1, "Первый", now, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), group(2, "Второй", now - 1),
                            group(3, "Третий", now - 2), group(4, "Четвёртый", now - 3), group(5, "Пятый", now - 4)};
    fakes.library.progress = {OfflineEpisodeProgress{.animeId = 1, .episodeIndex = 2, .positionSeconds = 61,
                                                     .durationSeconds = 1440, .updatedAtMs = 5},
                              OfflineEpisodeProgress{.animeId = 2, .episodeIndex = 0, .updatedAtMs = 4}};
    fakes.library.playlists = {OfflinePlaylist{.id = "trip", .title = "В дорогу", .animeIds = {1, 2, 3}}};
    startOffline();

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page = showPage(loader, window);
    ASSERT_TRUE(page);
    const auto find = [&](const QString& name) { return test::findItem(window.contentItem(), name); };
    ASSERT_TRUE(spinUntil([&] { return find("downloaded-title-card-1") && find("offline-continue-1-2"); }));
    EXPECT_TRUE(find("offline-library-dots")->isVisible()) << "five titles make two pages";
    EXPECT_TRUE(find("offline-continue-badge")->isVisible());
    EXPECT_TRUE(find("offline-mode-card"));
    EXPECT_TRUE(find("device-storage-card"));
    test::saveViewShot(window, "offline-library-page");
    // The blocks' gaps, top to bottom: 8 above (portrait), 14, 18, 18, then
    // 8 and 4 below the playlists.
    const auto top = [&](const char* name) { return find(QLatin1String(name))->mapToItem(page.get(), QPointF()).y(); };
    const auto bottom = [&](const char* name) { return top(name) + find(QLatin1String(name))->height(); };
    ASSERT_TRUE(spinUntil([&] { return top("homeOfflinePlaylists") > bottom("offline-library-section"); }));
    EXPECT_DOUBLE_EQ(top("offline-continue-panel"), 8);
    EXPECT_DOUBLE_EQ(top("offline-storage-row") - bottom("offline-continue-panel"), 14);
    EXPECT_DOUBLE_EQ(top("offline-library-section") - bottom("offline-storage-row"), 18);
    EXPECT_DOUBLE_EQ(top("homeOfflinePlaylists") - bottom("offline-library-section"), 18);
    EXPECT_DOUBLE_EQ(page->height() - bottom("homeOfflinePlaylists"), 12);

    // The details sheet: ten chips and the ways to all episodes.
    const QVariantMap details = state->offlineTitleDetails(1);
    EXPECT_EQ(details["chips"].toList().size(), 10);
    EXPECT_TRUE(details["hasMore"].toBool());
    EXPECT_FALSE(state->offlineTitleDetails(2)["hasMore"].toBool());
    QObject* sheet = page->findChild<QObject*>("downloaded-title-details-sheet");
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, 1), Q_ARG(QVariant, 0));
    ASSERT_TRUE(spinUntil([&] { return find("downloaded-title-chip-9") && find("downloaded-title-show-all"); }));
    EXPECT_FALSE(find("downloaded-title-chip-10"));
    test::saveViewShot(window, "offline-library-details");
    QMetaObject::invokeMethod(sheet, "close");

    // Add to a playlist: one that holds the title already cannot be chosen.
    const QVariantList rows = state->addToPlaylistRows(1);
    EXPECT_EQ(rows[0].toMap()["subtitle"].toString(), "Уже добавлено");
    EXPECT_EQ(state->addToPlaylistRows(4)[0].toMap()["subtitle"].toString(), "3 тайтлов");

    // The download settings sheet over its snapshot.
    QMetaObject::invokeMethod(page.get(), "showDownloadSettings");
    ASSERT_TRUE(spinUntil([&] { return find("download-quality-1080") && find("offline-clear-all-downloads"); }));
    EXPECT_TRUE(find("offline-clear-all-downloads")->isEnabled());
    test::saveViewShot(window, "offline-download-settings");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The all-downloads sheet's list: a delete button's press is the button's
// alone (the folder head and the episode row around it have taps of their
// own), and a tap beside the buttons still acts.
TEST_F(OfflineLibraryPageTest, TheAllDownloadsSheetsDeleteButtonsOnlyAskToDelete) {
    fakes.library.groups = {group(1, "Первый", 5, {0, 1}), group(2, "Второй", 4)};
    startOffline();
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page = showPage(loader, window);
    ASSERT_TRUE(page);
    QObject* sheet = page->findChild<QObject*>("offline-all-downloads-sheet");
    ASSERT_TRUE(sheet);
    int questions = 0;
    QObject::connect(state.get(), &CatalogScreenState::offlineDeletionConfirmRequested, [&] { ++questions; });
    const auto find = [&](const QString& name) { return test::findItem(window.contentItem(), name); };

    QMetaObject::invokeMethod(page.get(), "showAllDownloads");
    ASSERT_TRUE(spinUntil([&] { return find("offline-downloads-delete-title-1") && sheet->property("opened").toBool(); }));
    ASSERT_TRUE(test::click(window, find("offline-downloads-delete-title-1")));
    ASSERT_TRUE(spinUntil([&] { return questions == 1; }));
    settle();
    EXPECT_FALSE(find("offline-downloads-delete-episode-1-0")) << "the title's delete button does not unfold it";
    state->answerOfflineDeletion(false);

    QQuickItem* head = find("offline-downloads-manage-1");
    ASSERT_TRUE(head);
    ASSERT_TRUE(test::click(window, head, QPointF(80, 36)));
    ASSERT_TRUE(spinUntil([&] { return find("offline-downloads-delete-episode-1-0") != nullptr; }))
        << "a tap on the head unfolds it";
    ASSERT_TRUE(test::click(window, find("offline-downloads-delete-episode-1-0")));
    ASSERT_TRUE(spinUntil([&] { return questions == 2; }));
    settle();
    EXPECT_TRUE(routes.isEmpty()) << "the episode's delete button does not open the title";
    EXPECT_TRUE(sheet->property("opened").toBool()) << "and the sheet stays";
    state->answerOfflineDeletion(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::home
