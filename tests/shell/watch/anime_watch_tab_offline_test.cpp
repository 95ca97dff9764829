// The watch tab playing a downloaded episode: the open's steps over a fake
// controller and the fake clock, its generations, the end of the episode,
// and what damaged downloads and short fragments do at the tab.
#include "core/downloads/downloads_test_support.h"

#include "core/texts/translate.h"
#include "player/downloads/offline_episode_opener.h"
#include "player/downloads/offline_playlist_checks.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_video_controller.h"
#include "player/hls/scripted_hls_player.h"
#include "shell/watch/watch_test_titles.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using player::PlayerValue;
using test::FakeVideoController;
using test::runTask;
using test::spinUntil;
using test::writeFile;
using Op = FakeVideoController::Op;

constexpr qint64 kAnimeId = 9201;
constexpr int kEpisode = 1;

AnimeDetails offlineTitle(qint64 id = kAnimeId) { return test_titles::plainTitle(3, id); }

QByteArray playlistOf(int segments, double seconds, const QString& ending = QStringLiteral(".ts")) {
    QByteArray text = "#EXTM3U\n";
    for (int i = 0; i < segments; ++i) {
        text += "#EXTINF:" + QByteArray::number(seconds) + ",\nseg" + QByteArray::number(i) + ending.toUtf8() + "\n";
    }
    return text + "#EXT-X-ENDLIST\n";
}

// One open the test answers: what the tab asked for and its staleness test.
struct OpenCall {
    QString path;
    std::optional<Micros> start;
    std::function<bool()> isCurrent;
    Completer<std::shared_ptr<EpisodeVideoController>> done;
};

class OfflinePlaybackTestBase : public test::DownloadsTestBase {
protected:
    void SetUp() override {
        DownloadsTestBase::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
        hooks.cancelPendingSwitch = [this](AnimeWatchTabState&) { events << "cancelSwitch"; };
        hooks.scheduleControlsAutoHide = [this](AnimeWatchTabState&) { events << "autoHide"; };
        hooks.startEpisodeFollowUp = [this](AnimeWatchTabState&, int index) { events << QStringLiteral("followUp %1").arg(index); };
        hooks.maybeAutoLandscape = [this](AnimeWatchTabState&) { events << "landscape"; };
        hooks.loadEpisodeSource = [this](AnimeWatchTabState&, QString link, bool autoplay) -> Task<bool> {
            events << QStringLiteral("online %1 %2").arg(link, autoplay ? "autoplay" : "paused");
            co_return true;
        };
        tab = std::make_unique<AnimeWatchTabState>();
        tab->setAnime(offlineTitle());
        WatchSupervisionHooks& handover = tab->supervisionHooks();
        handover.applyKeepAwake = [this](AnimeWatchTabState&) { events << "keepAwake"; };
        handover.focusPlayer = [this](AnimeWatchTabState&) { events << "focus"; };
        handover.handleEpisodeEnd = [this](AnimeWatchTabState&, const WatchSupervisionHooks::Controller&, int) {
            events << "end";
        };
        handover.saveProgressOnce = [this](AnimeWatchTabState&, const WatchSupervisionHooks::Controller&, int) -> Task<void> {
            events << "periodicSave";
            co_return;
        };
        tab->mutableFields().currentEpisode = tab->anime().episodes()[kEpisode];
        tab->setOfflineControllerOpen([this](QString path, std::optional<Micros> start, std::function<bool()> isCurrent) {
            OpenCall call{path, start, std::move(isCurrent), {}};
            events << "open";
            opens.push_back(call);
            return call.done.task();
        });
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        DownloadsTestBase::TearDown();
    }

    // A controller as an opened player has it, owned like the app's.
    std::shared_ptr<FakeVideoController> makeController(Micros duration = 24min) {
        auto controller = std::make_shared<FakeVideoController>();
        controller->publishNow(FakeVideoController::readyValue(duration));
        return controller;
    }
    bool waitForOpen(size_t n) {
        return spinUntil([&] { return opens.size() >= n; }, 2s);
    }
    // Answers open `i` with `controller`.
    void answer(size_t i, std::shared_ptr<EpisodeVideoController> controller) {
        ASSERT_TRUE(waitForOpen(i + 1));
        opens[i].done.complete(std::move(controller));
    }
    // An HLS download of `segments` segments in its episode folder, registered.
    DownloadedEpisodeEntry registeredPlaylist(int segments, double seconds, int index = kEpisode) {
        DownloadedEpisodeEntry entry = makeEpisode(kAnimeId, index);
        const QString folder = QFileInfo(entry.localPath).absolutePath();
        QFile::remove(entry.localPath);
        entry.localPath = folder + "/index.m3u8";
        writeFile(entry.localPath, playlistOf(segments, seconds));
        for (int i = 0; i < segments; ++i) writeFile(folder + QStringLiteral("/seg%1.ts").arg(i), "data");
        registerEntries({entry});
        tab->mutableFields().offlineEpisodeIndices.insert(index);
        tab->mutableFields().offlineEpisodeUris.insert(index, QUrl::fromLocalFile(entry.localPath).toString());
        return entry;
    }
    // Opens `path` and answers the open with a controller of `duration`.
    std::shared_ptr<FakeVideoController> openWith(const QString& path, Micros duration, bool autoplay = true) {
        const size_t n = opens.size();
        Task<void> open = tab->_openDownloadedEpisode(path, autoplay);
        auto controller = makeController(duration);
        answer(n, controller);
        runTask(std::move(open));
        return controller;
    }
    bool registered(int index) {
        for (const DownloadedEpisodeEntry& entry : registry()) {
            if (entry.episodeIndex == index) return true;
        }
        return false;
    }

    std::unique_ptr<AnimeWatchTabState> tab;
    std::vector<OpenCall> opens;
    QStringList events;
};

using OfflinePlaybackOpenTest = OfflinePlaybackTestBase;

TEST_F(OfflinePlaybackOpenTest, StepsInOrder) {
    const DownloadedEpisodeEntry entry = registeredPlaylist(24, 60);
    AnimeWatchTabFields& f = tab->mutableFields();
    auto old = makeController();
    PlayerValue playing = FakeVideoController::readyValue();
    playing.isPlaying = true;
    old->publishNow(playing);
    f.controller = old;
    f.pendingStartPosition = 90s;
    f.playbackRate = 1.5;
    f.volume = 1.7;
    f.qualityVariants = {player::QualityVariant{QStringLiteral("720p"), QStringLiteral("https://v.example.invalid/720")}};
    const int load = f.loadGeneration;
    const int revision = f.playerViewRevision;

    Task<void> open = tab->_openDownloadedEpisode(entry.localPath, true);
    ASSERT_TRUE(waitForOpen(1));
    const QString prepared = QFileInfo(entry.localPath).absolutePath() + "/offline_playback.m3u8";
    EXPECT_EQ(opens[0].path, prepared);
    EXPECT_EQ(opens[0].start, std::optional<Micros>(90s));
    EXPECT_TRUE(opens[0].isCurrent());
    EXPECT_TRUE(QFileInfo::exists(prepared));
    EXPECT_EQ(tab->fields().loadGeneration, load + 1);
    EXPECT_EQ(tab->fields().playerGeneration, 1);
    EXPECT_EQ(old->count(Op::Pause), 1) << "the old player paused before the open";
    EXPECT_EQ(tab->fields().controller, old) << "an initialised old player stays shown";
    EXPECT_TRUE(tab->fields().isPlayerLoading);
    EXPECT_TRUE(tab->fields().qualityVariants.isEmpty());
    EXPECT_EQ(tab->mirrorState().currentSourceUrl, QUrl::fromLocalFile(prepared).toString());

    auto controller = makeController();
    answer(0, controller);
    runTask(std::move(open));

    QStringList ops;
    for (const FakeVideoController::Command& c : controller->commands()) {
        ops << FakeVideoController::opName(c.op) + (c.argument.isValid() ? ' ' + c.argument.toString() : QString());
    }
    EXPECT_EQ(ops, (QStringList{"setPlaybackSpeed 1.5", "setVolume 1", "seekTo 90000000", "play"}));
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_FALSE(tab->fields().playerError);
    EXPECT_FALSE(tab->fields().pendingStartPosition);
    EXPECT_GT(tab->fields().playerViewRevision, revision);
    EXPECT_TRUE(spinUntil([&] { return old->isDisposed(); }, 2s));
    EXPECT_FALSE(controller->isDisposed());
    EXPECT_EQ(events, (QStringList{"cancelSwitch", "cancelSwitch", "keepAwake", "open", "keepAwake", "autoHide", "focus"}))
        << "no follow-up for an offline episode";

    // The 45 s periodic save runs for the new playback.
    events.clear();
    EXPECT_TRUE(tab->supervisor().isPeriodicSaveRunning());
    clock.advance(44s);
    EXPECT_FALSE(events.contains("periodicSave"));
    clock.advance(1s);
    EXPECT_EQ(events.count("periodicSave"), 1);
}

TEST_F(OfflinePlaybackOpenTest, TheResumeSeekAndTheFollowUpAsTheControllerAndTheEpisodeAsk) {
    struct Case {
        const char* name;
        player::VideoControllerKind kind;
        std::optional<Micros> pending;
        bool offlineIndex;
        bool autoplay;
        QStringList ops;
        bool followUp;
    };
    const Case cases[] = {
        {"HLS opened at the start", player::VideoControllerKind::WindowsHls, 90s, true, true,
         {"setPlaybackSpeed", "setVolume", "play"}, false},
        {"HLS from the beginning", player::VideoControllerKind::WindowsHls, std::nullopt, true, true,
         {"setPlaybackSpeed", "setVolume", "play"}, false},
        {"platform player seeks", player::VideoControllerKind::Platform, 90s, true, false,
         {"setPlaybackSpeed", "setVolume", "seekTo"}, false},
        {"below a microsecond is no start", player::VideoControllerKind::Platform, 0us, true, true,
         {"setPlaybackSpeed", "setVolume", "play"}, false},
        {"an episode not played offline gets the follow-up", player::VideoControllerKind::Platform, std::nullopt,
         false, true, {"setPlaybackSpeed", "setVolume", "play"}, true},
    };
    const QString media = QFileInfo(makeEpisode(kAnimeId, kEpisode).localPath).absoluteFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        tab->mutableFields().pendingStartPosition = c.pending;
        tab->mutableFields().offlineEpisodeIndices = c.offlineIndex ? QSet<int>{kEpisode} : QSet<int>{};
        const size_t n = opens.size();
        Task<void> open = tab->_openDownloadedEpisode(media, c.autoplay);
        ASSERT_TRUE(waitForOpen(n + 1));
        EXPECT_EQ(opens[n].path, media) << "a media file plays as it is";
        EXPECT_EQ(opens[n].start, c.pending && *c.pending >= 1us ? c.pending : std::nullopt);
        auto controller = makeController();
        controller->setKind(c.kind);
        answer(n, controller);
        runTask(std::move(open));
        QStringList ops;
        for (const FakeVideoController::Command& command : controller->commands()) {
            ops << FakeVideoController::opName(command.op);
        }
        EXPECT_EQ(ops, c.ops);
        EXPECT_EQ(events.contains(QStringLiteral("followUp %1").arg(kEpisode)), c.followUp);
    }
}

TEST_F(OfflinePlaybackOpenTest, TheOldPlayerGetsAtMostOnePointTwoSecondsToPause) {
    const QString media = makeEpisode(kAnimeId, kEpisode).localPath;
    auto old = makeController();
    PlayerValue buffering = FakeVideoController::readyValue();
    buffering.isBuffering = true;
    old->publishNow(buffering);
    old->hang(Op::Pause);
    tab->mutableFields().controller = old;

    Task<void> open = tab->_openDownloadedEpisode(media, true);
    ASSERT_TRUE(spinUntil([&] { return old->hungCount(Op::Pause) == 1; }, 2s));
    clock.advance(1199ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opens.empty());
    clock.advance(1ms);
    ASSERT_TRUE(waitForOpen(1)) << "the open goes on without the pause";
    answer(0, makeController());
    runTask(std::move(open));
    old->releaseHung(Op::Pause);
}

TEST_F(OfflinePlaybackOpenTest, ASecondOpenMakesTheFirstReleaseWhatItMade) {
    const QString first = makeEpisode(kAnimeId, 0).localPath;
    const QString second = makeEpisode(kAnimeId, 1).localPath;
    // An old player still opening: taken off the view by the first open.
    auto opening = std::make_shared<FakeVideoController>();
    tab->mutableFields().controller = opening;
    Task<void> a = tab->_openDownloadedEpisode(first, true);
    ASSERT_TRUE(waitForOpen(1));
    Task<void> b = tab->_openDownloadedEpisode(second, true);
    ASSERT_TRUE(waitForOpen(2));
    EXPECT_FALSE(opens[0].isCurrent());
    EXPECT_TRUE(opens[1].isCurrent());

    auto late = makeController();
    answer(0, late);
    runTask(std::move(a));
    ASSERT_EQ(late->commands().size(), 1u) << "released as soon as the open came back";
    EXPECT_EQ(late->commands()[0].op, Op::Dispose);
    auto winner = makeController();
    answer(1, winner);
    runTask(std::move(b));
    EXPECT_EQ(tab->fields().controller, winner);
    EXPECT_FALSE(winner->isDisposed());
    EXPECT_TRUE(spinUntil([&] { return opening->isDisposed(); }, 2s)) << "nobody else would dispose it";

    // A value of the released controller changes nothing.
    late->publishNow(FakeVideoController::readyValue());
    EXPECT_FALSE(events.contains("end"));
}

TEST_F(OfflinePlaybackOpenTest, AnOpenOvertakenAtEachWaitReleasesItsController) {
    // Each wait of the open, and what the test does there to overtake it.
    struct Case {
        const char* name;
        Op hungOp;
        std::function<void(AnimeWatchTabState&)> overtake;
    };
    const Case cases[] = {
        {"an online load while setting the speed", Op::SetPlaybackSpeed, [](AnimeWatchTabState& t) { ++t.mutableFields().loadGeneration; }},
        {"another player while setting the volume", Op::SetVolume, [](AnimeWatchTabState& t) { ++t.mutableFields().playerGeneration; }},
        {"the tab closing while seeking", Op::SeekTo, [](AnimeWatchTabState& t) { t.mutableFields().isClosing = true; }},
        {"an online load while starting to play", Op::Play, [](AnimeWatchTabState& t) { ++t.mutableFields().loadGeneration; }},
    };
    const QString media = makeEpisode(kAnimeId, kEpisode).localPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tab->mutableFields().isClosing = false;
        tab->mutableFields().controller.reset();
        tab->mutableFields().pendingStartPosition = 90s;
        const size_t n = opens.size();
        Task<void> open = tab->_openDownloadedEpisode(media, true);
        auto controller = makeController();
        controller->hang(c.hungOp);
        answer(n, controller);
        ASSERT_TRUE(spinUntil([&] { return controller->hungCount(c.hungOp) == 1; }, 2s));
        c.overtake(*tab);
        controller->releaseHung(c.hungOp);
        runTask(std::move(open));
        EXPECT_TRUE(controller->isDisposed());
        EXPECT_NE(tab->fields().controller, controller);
    }
}

TEST_F(OfflinePlaybackOpenTest, AFailedOpenShowsItsTextAndAStaleOneNothing) {
    const QString media = makeEpisode(kAnimeId, kEpisode).localPath;
    Task<void> open = tab->_openDownloadedEpisode(media, true);
    ASSERT_TRUE(waitForOpen(1));
    opens[0].done.completeError(MessageException(QStringLiteral("Не удалось открыть офлайн-видео.")));
    runTask(std::move(open));
    EXPECT_EQ(tab->fields().playerError, std::optional<QString>(QStringLiteral("Не удалось открыть офлайн-видео.")));
    EXPECT_FALSE(tab->fields().isPlayerLoading);

    Task<void> stale = tab->_openDownloadedEpisode(media, true);
    ASSERT_TRUE(waitForOpen(2));
    EXPECT_FALSE(tab->fields().playerError) << "a new open clears the text";
    ++tab->mutableFields().loadGeneration;
    opens[1].done.completeError(StalePlayerInitialization());
    runTask(std::move(stale));
    EXPECT_FALSE(tab->fields().playerError);
    EXPECT_TRUE(tab->fields().isPlayerLoading) << "the newer load owns the view state";
}

TEST_F(OfflinePlaybackOpenTest, TheTabGoingAwayDuringTheOpenDisposesTheController) {
    const QString media = makeEpisode(kAnimeId, kEpisode).localPath;
    Task<void> open = tab->_openDownloadedEpisode(media, true);
    ASSERT_TRUE(waitForOpen(1));
    tab.reset();
    auto controller = makeController();
    opens[0].done.complete(controller);
    runTask(std::move(open));
    EXPECT_TRUE(controller->isDisposed());
}

TEST_F(OfflinePlaybackOpenTest, TheEndIsHandledOnceWithin250Milliseconds) {
    struct Case {
        const char* name;
        std::chrono::milliseconds beforeEnd;
        bool playing;
        bool seekRunning;
        int ends;
    };
    const Case cases[] = {
        {"249 ms before the end", 249ms, false, false, 1},
        {"251 ms before the end", 251ms, false, false, 0},
        {"at the end", 0ms, false, false, 1},
        {"still playing", 0ms, true, false, 0},
        {"a seek runs", 0ms, false, true, 0},
    };
    const QString media = makeEpisode(kAnimeId, kEpisode).localPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto controller = openWith(media, 24min);
        tab->supervisor().setSeeking(c.seekRunning);
        EXPECT_FALSE(tab->fields().completionHandled);
        PlayerValue value = FakeVideoController::readyValue(24min);
        value.position = 24min - c.beforeEnd;
        value.isPlaying = c.playing;
        controller->publishNow(value);
        controller->publishNow(value);
        EXPECT_EQ(events.count("end"), c.ends);
        EXPECT_EQ(tab->fields().completionHandled, c.ends == 1);
    }
}

TEST_F(OfflinePlaybackOpenTest, AnOfflineOnlyTabKeepsAShortFragmentController) {
    const DownloadedEpisodeEntry entry = registeredPlaylist(24, 60);
    tab->setDownloadsOnly(true);
    auto controller = openWith(entry.localPath, 5s);
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_FALSE(controller->isDisposed());
    EXPECT_EQ(controller->count(Op::Play), 1);
    EXPECT_FALSE(events.filter("online").size());
    EXPECT_TRUE(registered(kEpisode));
}

TEST_F(OfflinePlaybackOpenTest, AShortFragmentPlaysOnlineAndKeepsTheDownload) {
    const DownloadedEpisodeEntry entry = registeredPlaylist(24, 60);
    auto controller = openWith(entry.localPath, 5s, false);
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_NE(tab->fields().controller, controller);
    EXPECT_EQ(events.filter("online"), (QStringList{"online https://video.example.invalid/2 paused"}));
    EXPECT_FALSE(events.contains("landscape")) << "no landscape without autoplay";
    EXPECT_TRUE(registered(kEpisode));
    EXPECT_TRUE(QFileInfo::exists(entry.localPath));
    EXPECT_TRUE(tab->fields().offlineEpisodeIndices.contains(kEpisode));
}

TEST_F(OfflinePlaybackOpenTest, ADamagedDownloadIsDeletedAndTheOnlineLinkPlays) {
    // One 10-second segment: damaged however long the player says it is.
    const DownloadedEpisodeEntry entry = registeredPlaylist(1, 10);
    auto controller = openWith(entry.localPath, 10s);
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_FALSE(registered(kEpisode));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(entry.localPath).absolutePath()));
    EXPECT_FALSE(tab->fields().offlineEpisodeIndices.contains(kEpisode));
    EXPECT_FALSE(tab->fields().offlineEpisodeUris.contains(kEpisode));
    EXPECT_EQ(events.filter(QRegularExpression("online|landscape")),
              (QStringList{"online https://video.example.invalid/2 autoplay", "landscape"}));
    EXPECT_TRUE(tab->fields().isPlayerLoading) << "the online load goes on";
    EXPECT_FALSE(tab->fields().playerError);
}

TEST_F(OfflinePlaybackOpenTest, AReadErrorDeletesNothingAndTheControllerPlays) {
    const DownloadedEpisodeEntry entry = registeredPlaylist(24, 60);
    // The playlist cannot be read (a folder in its place); its segments are there.
    QFile::remove(entry.localPath);
    ASSERT_TRUE(QDir().mkpath(entry.localPath));
    ASSERT_EQ(offlinePlaylistDamage(entry.localPath, 5s), OfflineDamage::unreadable);
    auto controller = openWith(entry.localPath, 24min);
    EXPECT_TRUE(registered(kEpisode));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(entry.localPath).absolutePath() + "/seg0.ts"));
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_EQ(controller->count(Op::Play), 1);
    EXPECT_FALSE(events.filter("online").size());
}

// The real opener with its injectable players: the first of two quick opens
// of a served download stops its server.
class OfflinePlaybackServedTest : public OfflinePlaybackTestBase {
protected:
    void SetUp() override {
        OfflinePlaybackTestBase::SetUp();
        OfflinePlayers players;
        players.startServer = [this](const QString& playlist) -> std::optional<OfflinePlaybackSource> {
            const int n = int(serverStops.size());
            serverStops.push_back(0);
            servedPlaylists << playlist;
            return OfflinePlaybackSource{QStringLiteral("http://127.0.0.1:1/hls_%1/index.m3u8").arg(n),
                                         [this, n] { ++serverStops[n]; }};
        };
        players.hlsPlayer = [this]() -> std::shared_ptr<player::hls::WindowsHlsPlayer> {
            auto player = std::make_shared<test::ScriptedHlsPlayer>();
            player->mediaDuration = 24min;
            player->held << "open";
            hlsPlayers.push_back(player);
            return player;
        };
        auto opener = std::make_shared<OfflineEpisodeOpener>(std::move(players));
        tab->setOfflineControllerOpen([opener](QString path, std::optional<Micros> start, std::function<bool()> current) {
            return opener->_openOfflineController(std::move(path), start, std::move(current));
        });
    }
    QString fragmentedDownload(int index) {
        DownloadedEpisodeEntry entry = makeEpisode(kAnimeId, index);
        const QString folder = QFileInfo(entry.localPath).absolutePath();
        QByteArray text = "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n";
        for (int i = 0; i < 24; ++i) text += "#EXTINF:60,\nseg" + QByteArray::number(i) + ".m4s\n";
        writeFile(folder + "/index.m3u8", text + "#EXT-X-ENDLIST\n");
        writeFile(folder + "/init.mp4", "init");
        for (int i = 0; i < 24; ++i) writeFile(folder + QStringLiteral("/seg%1.m4s").arg(i), "data");
        return folder + "/index.m3u8";
    }
    bool answerOpen(size_t i) {
        if (!spinUntil([&] { return hlsPlayers.size() > i && hlsPlayers[i]->hasUnanswered("open"); }, 2s)) return false;
        return hlsPlayers[i]->answer("open");
    }

    std::vector<int> serverStops;
    QStringList servedPlaylists;
    std::vector<std::shared_ptr<test::ScriptedHlsPlayer>> hlsPlayers;
};

TEST_F(OfflinePlaybackServedTest, TheFirstOfTwoQuickOpensStopsItsServer) {
    const QString first = fragmentedDownload(0);
    const QString second = fragmentedDownload(1);
    Task<void> a = tab->_openDownloadedEpisode(first, true);
    ASSERT_TRUE(spinUntil([&] { return hlsPlayers.size() == 1; }, 2s));
    Task<void> b = tab->_openDownloadedEpisode(second, true);
    ASSERT_TRUE(spinUntil([&] { return hlsPlayers.size() == 2; }, 2s));
    EXPECT_EQ(servedPlaylists, (QStringList{first, second})) << "fragmented MP4 is served as it is";

    ASSERT_TRUE(answerOpen(0));
    runTask(std::move(a));
    EXPECT_TRUE(spinUntil([&] { return hlsPlayers[0]->disposed(); }, 2s));
    EXPECT_EQ(serverStops[0], 1);

    ASSERT_TRUE(answerOpen(1));
    runTask(std::move(b));
    ASSERT_TRUE(tab->fields().controller);
    EXPECT_EQ(tab->fields().controller->kind(), player::VideoControllerKind::WindowsHls);
    EXPECT_EQ(serverStops[1], 0) << "the playing episode keeps its server";
    EXPECT_FALSE(tab->fields().playerError);
    runTask(tab->fields().controller->dispose());
    EXPECT_EQ(serverStops[1], 1) << "disposing the controller stops it";
}

using OnDamagedOfflineEpisodeTest = OfflinePlaybackTestBase;

TEST_F(OnDamagedOfflineEpisodeTest, DeletesThenPlaysOnlineOrShowsTheText) {
    struct Case {
        const char* name;
        bool downloadsOnly;
        QString link;
        bool autoplay;
        QStringList online;
        std::optional<QString> error;
    };
    const QString damagedText = QStringLiteral("Офлайн-файл серии повреждён. Удалите серию и скачайте её заново.");
    const Case cases[] = {
        {"online tab", false, QStringLiteral("https://video.example.invalid/2"), true,
         {"online https://video.example.invalid/2 autoplay", "landscape"}, std::nullopt},
        {"online tab, paused", false, QStringLiteral("https://video.example.invalid/2"), false,
         {"online https://video.example.invalid/2 paused"}, std::nullopt},
        {"offline-only tab", true, QStringLiteral("https://video.example.invalid/2"), true, {}, damagedText},
        {"no link", false, QStringLiteral("  "), true, {}, damagedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        tab->setDownloadsOnly(c.downloadsOnly);
        tab->mutableFields().playerError.reset();
        const DownloadedEpisodeEntry entry = registeredPlaylist(1, 10);
        tab->mutableFields().currentEpisode = AnimeEpisodeLink{QStringLiteral("2 серия"), c.link};
        // The current episode must still be found in the list by its record.
        AnimeDetails::Fields f;
        f.id = kAnimeId;
        f.episodes = {tab->anime().episodes()[0], *tab->fields().currentEpisode, tab->anime().episodes()[2]};
        tab->setAnime(AnimeDetails(f));
        runTask(tab->_onDamagedOfflineEpisode(c.autoplay));
        EXPECT_FALSE(registered(kEpisode));
        EXPECT_FALSE(tab->fields().offlineEpisodeIndices.contains(kEpisode));
        EXPECT_EQ(events.filter(QRegularExpression("online|landscape")), c.online);
        EXPECT_EQ(tab->fields().playerError, c.error);
        EXPECT_EQ(tab->fields().isPlayerLoading, !c.error);
    }
}

using OnWindowsShortFragmentTest = OfflinePlaybackTestBase;

TEST_F(OnWindowsShortFragmentTest, PlaysOnlineOrShowsTheTextAndKeepsTheDownload) {
    registeredPlaylist(24, 60);
    runTask(tab->_onWindowsShortFragment(true));
    EXPECT_EQ(events, (QStringList{"online https://video.example.invalid/2 autoplay", "landscape"}));
    EXPECT_TRUE(tab->fields().isPlayerLoading);
    EXPECT_TRUE(registered(kEpisode));

    events.clear();
    tab->mutableFields().currentEpisode->link.clear();
    runTask(tab->_onWindowsShortFragment(true));
    EXPECT_TRUE(events.filter("online").isEmpty());
    EXPECT_EQ(tab->fields().playerError,
              std::optional<QString>(QStringLiteral(
                  "Локальный HLS-плейлист не удалось открыть полностью. Попробуйте удалить и скачать серию заново.")));
    EXPECT_FALSE(tab->fields().isPlayerLoading);

    // A tab no longer shown changes nothing.
    events.clear();
    tab->mutableFields().playerError.reset();
    tab->mutableFields().isClosing = true;
    runTask(tab->_onWindowsShortFragment(true));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(tab->fields().playerError);
    EXPECT_TRUE(registered(kEpisode));
}

}  // namespace
}  // namespace quorvinel::watch
