// Episode switches through the real switch step over fake players on the
// fake clock, the ad break before an episode, and the end of an episode.

#include "core/ads/remote_ad_service.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/sources/source_cache.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/local_mirrors.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <QUrl>

#include <memory>
#include <optional>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using test::FakeVideoController;
using test::runTask;
using Op = FakeVideoController::Op;

constexpr qint64 kSwitchId = 9301;

QString episodeLink(int n) {
    return ServerMirrors::playerMirrorBase(0) + QStringLiteral("/media/%1/index.m3u8").arg(n);
}

AnimeDetails switchTitle(int count, bool airing = false) {
    AnimeDetails::Fields f;
    f.id = kSwitchId;
    f.title = QStringLiteral("Лунный сад");
    for (int n = 1; n <= count; ++n) f.episodes.append({QStringLiteral("%1 серия").arg(n), episodeLink(n)});
    if (airing) f.categories.append(AnimeCategory{6, QStringLiteral("Онгоинги")});
    return AnimeDetails(f);
}

class EpisodeSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tab prepares each episode's source and refreshes the profile
        // on the real services: here a loopback server that has nothing.
        server.setHandler([](const test::TestHttpRequest&) { return test::TestHttpReply::json("{}", 404); });
        ASSERT_TRUE(server.listen());
        mirrors.emplace(server.baseUrl());
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        RemoteAdService::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        runTask(AppSettings::instance().load());
        tab = makeTab(6);
    }
    // A tab whose players and source probe are the fakes: nothing it opens
    // reaches the network, where a host lookup takes what a busy machine gives.
    std::unique_ptr<AnimeWatchTabState> makeTab(int episodes, bool airing = false) {
        auto made = std::make_unique<AnimeWatchTabState>();
        made->setAnime(switchTitle(episodes, airing));
        player::InternalPlayers players;
        players.openHls = [this](QHash<QString, QString>, std::optional<Micros>,
                                 QString url) -> Task<std::shared_ptr<EpisodeVideoController>> {
            opened << url.section(u'/', -2, -2).toInt();
            if (hold) {
                const Completer<void> gate = *hold;
                co_await gate.task();
            }
            auto controller = std::make_shared<FakeVideoController>();
            controller->publishNow(FakeVideoController::readyValue(std::chrono::minutes(24)));
            this->made.push_back(controller);
            co_return controller;
        };
        players.platformPlayer = [](player::PlatformVideoSource) -> std::unique_ptr<player::PlatformVideoPlayer> {
            throw MessageException(QStringLiteral("HTTP error 404"));
        };
        made->setInternalPlayers(players);
        made->setSourceProbe([](QString source, QList<int>, std::optional<int>) -> Task<QString> { co_return source; });
        return made;
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        RemoteAdService::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
        mirrors.reset();
    }
    // Moves the fake clock on until `done`.
    // Moves the fake clock on in 20 ms steps until `done`, giving the
    // preference writes (real file writes) real time as well.
    bool driveUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        QElapsedTimer real;
        real.start();
        for (auto waited = 0ms; waited < limit || real.elapsed() < 10000; waited += 20ms) {
            if (done()) return true;
            test::spinFor(2ms);
            if (waited < limit) clock.advance(20ms);
        }
        return done();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::instance()); }

    test::TestHttpServer server;
    std::optional<test::LocalMirrors> mirrors;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<AnimeWatchTabState> tab;
    QList<int> opened;
    std::optional<Completer<void>> hold;
    std::vector<std::shared_ptr<FakeVideoController>> made;
};

TEST_F(EpisodeSwitchTest, TapsDuringASwitchEndOnTheLastAndOnlyItStarts) {
    hold.emplace();
    tab->onEpisodeTappedInList(1);
    const bool reached = driveUntil([&] { return opened == QList<int>{2}; });
    ASSERT_TRUE(reached) << opened.size() << " running " << tab->episodeTransitionRunning() << " err "
                         << tab->playerErrorText().toStdString() << " current " << tab->currentEpisodeIndex();
    tab->onEpisodeTappedInList(2);
    tab->onEpisodeTappedInList(3);
    tab->onEpisodeTappedInList(3);  // the same tap twice queues it once
    tab->onEpisodeTappedInList(4);
    EXPECT_EQ(tab->switchQueue().pending()->index, 4);
    const Completer<void> gate = *hold;
    hold.reset();
    gate.complete();
    ASSERT_TRUE(driveUntil([&] { return !tab->episodeTransitionRunning(); }));
    EXPECT_EQ(opened, (QList<int>{2, 5})) << "episodes 3 and 4 never start";
    EXPECT_EQ(tab->currentEpisodeIndex(), 4);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(tab->fields().controller, made.back());
    EXPECT_EQ(made.back()->count(Op::Play), 1);
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_EQ(store()->getInt(tab->_lastEpisodeKey(kSwitchId)), 4);
}

// An episode stored as completed opens ended and paused: its end was handled
// when it ended, so the player's values at its end start no countdown; a
// play from there watches it again from its start.
TEST_F(EpisodeSwitchTest, AnEpisodeStoredAsCompletedOpensEndedWithoutPlaying) {
    AppSettings::instance().setAutoplayNextEpisode(true);
    runTask(store()->setBool(tab->_completedKey(kSwitchId, 2), true));
    runTask(store()->setInt(tab->_lastPositionKey(kSwitchId, 2), 24 * 60));
    const struct {
        int index;
        bool completed;
    } rows[] = {{2, true}, {3, false}, {2, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const int before = int(opened.size());
        tab->onEpisodeTappedInList(row.index);
        ASSERT_TRUE(driveUntil([&] { return opened.size() == before + 1 && !tab->episodeTransitionRunning(); }));
        ASSERT_FALSE(made.empty());
        const std::shared_ptr<FakeVideoController> controller = made.back();
        EXPECT_EQ(tab->fields().controller, controller);
        EXPECT_EQ(tab->fields().episodeEnded, row.completed);
        EXPECT_FALSE(tab->fields().isPlayerLoading);
        EXPECT_FALSE(tab->fields().maskSurfaceWhileSwitching);
        EXPECT_EQ(controller->count(Op::Play), row.completed ? 0 : 1);
        if (!row.completed) continue;
        // The paused player reports its end.
        player::PlayerValue atEnd = FakeVideoController::readyValue(std::chrono::minutes(24));
        atEnd.position = std::chrono::minutes(24);
        controller->publishNow(atEnd);
        for (int step = 0; step < 20; ++step) {
            clock.advance(20ms);
            test::spinFor(2ms);
        }
        EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown()) << "the end was handled before";
        EXPECT_TRUE(tab->fields().episodeEnded);
        EXPECT_EQ(tab->currentEpisodeIndex(), row.index);
    }
    // Play on the end view watches it again from its start.
    const int seeks = made.back()->count(Op::SeekTo);
    tab->_togglePlayPause();
    ASSERT_TRUE(driveUntil([&] { return made.back()->count(Op::Play) == 1; }));
    EXPECT_EQ(made.back()->count(Op::SeekTo), seeks + 1);
    EXPECT_EQ(made.back()->value().position, Micros{0});
    EXPECT_FALSE(tab->fields().episodeEnded);
    EXPECT_EQ(store()->getBool(tab->_completedKey(kSwitchId, 2)).value_or(false), false);
}

// Start or continue on a list of six: a continue index on the list plays
// that episode; one off the list, none, or a plain start plays the first.
TEST_F(EpisodeSwitchTest, StartOrContinuePlaysTheFirstEpisodeUnlessTheContinueIndexIsOnTheList) {
    struct Row {
        bool continueWatching;
        std::optional<int> index;
        int played;  // episode number
    };
    const Row rows[] = {{true, 1, 2}, {true, 5, 6}, {true, 6, 1}, {true, 40, 1},
                        {true, -1, 1}, {true, std::nullopt, 1}, {false, 3, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.continueWatching << " " << row.index.value_or(-100));
        opened.clear();
        tab->mutableFields().continueEpisodeIndex = row.index;
        tab->startOrContinue(row.continueWatching);
        ASSERT_TRUE(driveUntil([&] { return !opened.isEmpty() && !tab->episodeTransitionRunning(); }));
        EXPECT_EQ(opened, QList<int>{row.played});
        EXPECT_EQ(tab->currentEpisodeIndex(), row.played - 1);
    }
}

TEST_F(EpisodeSwitchTest, WithTheVoiceOverPlayerASwitchOnlyPausesTheInternalOne) {
    AnimeDetails::Fields f = tab->anime().fields();
    f.kodikUrl = QStringLiteral("https://kodik.example.invalid/serial/1");
    tab->setAnime(AnimeDetails(f));
    auto playing = std::make_shared<FakeVideoController>();
    player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
    value.isPlaying = true;
    playing->publishNow(value);
    tab->mutableFields().controller = playing;
    tab->setPlayerChoice(PlayerChoice::Voice);
    driveUntil([&] { return playing->count(Op::Pause) == 1; });
    runTask(tab->_switchToEpisode(2, false));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(tab->currentEpisodeIndex(), 2);
    EXPECT_EQ(playing->count(Op::Pause), 1) << "paused once, nothing opened";
}

TEST_F(EpisodeSwitchTest, ABrokenDownloadIsDeletedAndTheEpisodeStreams) {
    // Three segments of 40 s in all: too short to be whole.
    const QString folder = appData.appDataPath() + QStringLiteral("/episode_download_cache/9301/0");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString playlist = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:14\n");
    for (int i = 0; i < 3; ++i) {
        QFile segment(folder + QStringLiteral("/s%1.ts").arg(i));
        ASSERT_TRUE(segment.open(QIODevice::WriteOnly));
        segment.write(QByteArray(188, 'x'));
        playlist += QStringLiteral("#EXTINF:%1,\ns%2.ts\n").arg(i == 2 ? 12.0 : 14.0).arg(i);
    }
    playlist += QStringLiteral("#EXT-X-ENDLIST\n");
    QFile index(folder + QStringLiteral("/index.m3u8"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(playlist.toUtf8());
    index.close();
    DownloadedEpisodeEntry entry;
    entry.animeId = kSwitchId;
    entry.animeTitle = QStringLiteral("Лунный сад");
    entry.episodeIndex = 0;
    entry.localPath = index.fileName();
    entry.bytes = 600;
    entry.durationSeconds = 40;
    entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
    runTask(OfflineDownloadStore::saveDownloadedEpisodes({entry}));
    // The row says downloaded, as the registry does, until the open finds the copy broken.
    runTask(tab->_reloadDownloadedEpisodes());
    ASSERT_TRUE(tab->isDownloaded(0));
    EXPECT_EQ(tab->fields().downloadedEpisodeFiles.value(0), QUrl::fromLocalFile(index.fileName()).toString());

    runTask(tab->_switchToEpisode(0, false));
    ASSERT_TRUE(driveUntil([&] { return !tab->episodeTransitionRunning(); }));
    EXPECT_EQ(opened, QList<int>{1}) << "streamed";
    EXPECT_FALSE(tab->isDownloaded(0)) << "the row still offers no download";
    EXPECT_TRUE(tab->fields().downloadedEpisodeFiles.isEmpty());
    EXPECT_TRUE(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).isEmpty());
    EXPECT_FALSE(QFile::exists(index.fileName()));
    EXPECT_FALSE(tab->fields().offlineEpisodeIndices.contains(0));
}

TEST_F(EpisodeSwitchTest, TheAdBreakTable) {
    struct Row {
        const char* name;
        bool offline;
        bool starts;
        bool throws;
        int adsAsked;
        bool pausedForAd;
    };
    const Row rows[] = {
        {"an ad that starts", false, true, false, 1, true},
        {"an ad that never starts", false, false, false, 1, false},
        {"a failing ad", false, false, true, 1, false},
        {"offline tile: none asked", true, true, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tab = makeTab(3);
        tab->setProperty("offlineMode", row.offline);
        tab->setDownloadsOnly(false);
        auto playing = std::make_shared<FakeVideoController>();
        player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
        value.isPlaying = true;
        playing->publishNow(value);
        int asked = 0;
        bool shownDuringAd = false;
        RemoteAdService::instance().setAdBreakForTesting(
            [&](QObject*, std::function<void()> onStarted) -> Task<bool> {
                ++asked;
                if (row.throws) throw StateException(QStringLiteral("no ad"));
                if (row.starts) {
                    // The switch paused the player before the ad; here it
                    // plays again, so the ad's own pause shows.
                    playing->publishNow(value);
                    onStarted();
                    onStarted();  // only the first call counts
                    shownDuringAd = tab->fields().isAdInterstitialShown && !tab->fields().controlsVisible;
                    co_await clock::delay(30ms);
                }
                co_return row.starts;
            });
        tab->mutableFields().controller = playing;
        const int pausesBefore = playing->count(Op::Pause);
        tab->onEpisodeTappedInList(1);
        ASSERT_TRUE(driveUntil([&] { return !tab->episodeTransitionRunning(); }));
        EXPECT_EQ(asked, row.adsAsked);
        EXPECT_EQ(shownDuringAd, row.starts && !row.offline);
        EXPECT_FALSE(tab->fields().isAdInterstitialShown);
        // One pause for the switch, one more under a started ad.
        EXPECT_EQ(playing->count(Op::Pause) - pausesBefore, row.pausedForAd ? 2 : 1);
        EXPECT_EQ(tab->currentEpisodeIndex(), 1);
    }
}

// The "+10" over the player counted the playback that winds down for a
// switch or under an ad break: it goes with it, not 850 ms later.
TEST_F(EpisodeSwitchTest, WindingThePlaybackDownTakesItsSeekBadgeAlong) {
    struct Row {
        const char* name;
        bool underAdBreak;
    };
    const Row rows[] = {{"paused for a switch", false}, {"paused as an ad break starts", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tab = makeTab(3);
        auto playing = std::make_shared<FakeVideoController>();
        player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
        value.isPlaying = true;
        playing->publishNow(value);
        tab->mutableFields().controller = playing;
        tab->pacer().showSeekBadge(10);
        ASSERT_EQ(tab->seekBadgeText(), QStringLiteral("+10"));
        const int revision = tab->fields().playerViewRevision;

        std::optional<QString> duringAd;
        RemoteAdService::instance().setAdBreakForTesting([&](QObject*, std::function<void()> onStarted) -> Task<bool> {
            onStarted();
            co_await clock::delay(300ms);
            duringAd = tab->seekBadgeText();
            co_return true;
        });
        bool done = false;
        launch([&]() -> Task<void> {
            co_await (row.underAdBreak ? tab->_showInterstitialBeforeEpisode() : tab->_pauseForSwitch());
            done = true;
        });
        ASSERT_TRUE(driveUntil([&] { return done; }));
        EXPECT_EQ(playing->count(Op::Pause), 1);
        if (row.underAdBreak) EXPECT_EQ(duringAd, std::optional<QString>(QString()));
        EXPECT_EQ(tab->seekBadgeText(), QString());
        EXPECT_GT(tab->fields().playerViewRevision, revision);
    }
}

// ------------------------------------------------------------------ end of an episode

TEST_F(EpisodeSwitchTest, EndOfAnEpisodeTable) {
    struct Row {
        const char* name;
        int index;
        bool repeat, sleepAtEnd, autoplay, airing;
        bool countdown, dialog, sleepStopped;
    };
    const Row rows[] = {
        {"repeat restarts, ignores sleep", 1, true, true, true, false, false, false, false},
        {"middle episode counts down", 1, false, false, true, false, true, false, false},
        {"autoplay off stays ended", 1, false, false, false, false, false, false, false},
        {"sleep at the end stops", 1, false, true, true, false, false, false, true},
        {"last episode congratulates", 2, false, false, true, false, false, true, false},
        {"airing title: no congratulation", 2, false, false, true, true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppSettings::instance().setAutoplayNextEpisode(row.autoplay);
        tab = makeTab(3, row.airing);
        int dialogs = 0;
        AnimeWatchTabHooks::instance().showNoticeDialog = [&](AnimeWatchTabState&,
                                                              AnimeWatchTabHooks::NoticeDialog) -> Task<int> {
            ++dialogs;
            co_return -1;
        };
        tab->_applyEpisodeSelection(tab->anime().episodes()[row.index], row.index, std::nullopt);
        auto ended = std::make_shared<FakeVideoController>();
        player::PlayerValue value = FakeVideoController::readyValue(600s);
        value.position = 0s;  // a player that reports 0 at the end
        ended->publishNow(value);
        tab->mutableFields().controller = ended;
        tab->mutableFields().repeatEpisode = row.repeat;
        if (row.sleepAtEnd) tab->_setSleepAtEpisodeEnd();
        runTask(tab->_handleEpisodeEnd());
        const std::optional<bool> watched = store()->getBool(tab->_completedKey(kSwitchId, row.index));
        EXPECT_EQ(watched.value_or(false), !row.repeat) << "stored as watched unless repeated";
        if (!row.repeat) {
            EXPECT_EQ(store()->getInt(tab->_lastPositionKey(kSwitchId, row.index)), 600) << "the full duration";
            EXPECT_TRUE(tab->fields().episodeEnded || row.countdown);
            EXPECT_EQ(tab->fields().episodeStartPosition, std::optional(std::chrono::milliseconds(600s)))
                << "the episode starts where it was recorded as watched";
        } else {
            EXPECT_EQ(ended->count(Op::SeekTo), 1);
            EXPECT_EQ(ended->count(Op::Play), 1);
            EXPECT_TRUE(tab->fields().sleepAtEpisodeEnd) << "the sleep setting stays";
        }
        EXPECT_EQ(tab->supervisor().nextEpisodeCountdown().has_value(), row.countdown);
        EXPECT_EQ(dialogs, row.dialog ? 1 : 0);
        if (row.sleepStopped) EXPECT_FALSE(tab->fields().sleepAtEpisodeEnd);
        // Reaching the end again in the same load congratulates no more.
        if (row.dialog) {
            runTask(tab->_handleEpisodeEnd());
            EXPECT_EQ(dialogs, 1);
        }
        tab->supervisor().cancelNextEpisodeCountdown(false);
    }
    AppSettings::instance().setAutoplayNextEpisode(true);
}

// The congratulation comes once in one playback of the title's last episode:
// taken back from its end and reopened on the way (a stalled stream's
// reopen, another quality), its next end congratulates no more. Another
// opening of the episode congratulates again.
TEST_F(EpisodeSwitchTest, TheCongratulationComesOncePerPlaybackThroughReopens) {
    tab = makeTab(1);
    int dialogs = 0;
    AnimeWatchTabHooks::instance().showNoticeDialog = [&](AnimeWatchTabState&,
                                                          AnimeWatchTabHooks::NoticeDialog dialog) -> Task<int> {
        if (dialog.title == QStringLiteral("Поздравляем с просмотром!")) ++dialogs;
        co_return -1;
    };
    const auto endNow = [&] {
        const std::shared_ptr<FakeVideoController> controller = made.back();
        // Past the settling of the seek that took it back.
        clock.advance(2s);
        test::spinFor(5ms);
        player::PlayerValue atEnd = FakeVideoController::readyValue(std::chrono::minutes(24));
        atEnd.position = std::chrono::minutes(24);
        controller->publishNow(atEnd);
        return driveUntil([&] { return tab->fields().episodeEnded; });
    };
    const auto backAndReopen = [&](const char* how) {
        SCOPED_TRACE(how);
        tab->_seekTo(std::chrono::minutes(20));
        ASSERT_TRUE(driveUntil([&] { return !tab->fields().episodeEnded; }));
        EpisodeLoadOptions options;
        if (qstrcmp(how, "stall") == 0) {
            options.resetRecovery = false;
            options.allowMirrorFallback = false;
        } else {
            options.qualityLabel = QStringLiteral("720p");
        }
        options.startAt = std::chrono::minutes(20);
        const size_t before = made.size();
        runTask(tab->_loadEpisodeSource(episodeLink(1), options), 60s);
        ASSERT_EQ(made.size(), before + 1);
    };
    tab->onEpisodeTappedInList(0);
    ASSERT_TRUE(driveUntil([&] { return !made.empty() && !tab->episodeTransitionRunning(); }));
    ASSERT_TRUE(endNow());
    driveUntil([] { return false; }, 400ms);
    EXPECT_EQ(dialogs, 1);
    for (const char* how : {"stall", "quality"}) {
        backAndReopen(how);
        ASSERT_TRUE(endNow()) << how;
        driveUntil([] { return false; }, 400ms);
        EXPECT_EQ(dialogs, 1) << "congratulated again after a reopen for " << how;
    }
    // Opened anew, the episode congratulates again at its end.
    tab->onEpisodeTappedInList(0);
    ASSERT_TRUE(driveUntil([&] { return !tab->episodeTransitionRunning() && !tab->fields().episodeEnded; }) ||
                tab->fields().episodeEnded);
    tab->_replayCurrentEpisode();
    ASSERT_TRUE(driveUntil([&] { return !tab->fields().episodeEnded; }));
    ASSERT_TRUE(endNow());
    driveUntil([] { return false; }, 400ms);
    EXPECT_EQ(dialogs, 2);
}

TEST_F(EpisodeSwitchTest, TheCongratulationsActionSignsInOrPutsTheTitleIntoWatched) {
    QStringList log;
    AnimeWatchTabHooks::instance().showNoticeDialog = [&](AnimeWatchTabState&,
                                                          AnimeWatchTabHooks::NoticeDialog dialog) -> Task<int> {
        log << dialog.actions.first();
        co_return 0;
    };
    AnimeWatchTabHooks::instance().openSignInSheet = [&](AnimeWatchTabState&, std::function<void()> signedIn) {
        log << QStringLiteral("sign-in sheet");
        signedIn();
    };
    AnimeWatchTabHooks::instance().setAnimeListStatus = [&](int list, qint64 id, qint64 user) -> Task<void> {
        log << QStringLiteral("list %1 %2 %3").arg(list).arg(id).arg(user);
        co_return;
    };
    runTask(tab->_maybeShowTitleCompleted());
    EXPECT_EQ(log, (QStringList{"Авторизоваться", "sign-in sheet"}));
    log.clear();
    signIn(2);
    tab->mutableFields().titleFinishedNoticeShown = false;  // a new load
    runTask(tab->_maybeShowTitleCompleted());
    EXPECT_EQ(log, (QStringList{"Добавить в просмотренные", "list 1 9301 2"}));
}

TEST_F(EpisodeSwitchTest, TheCountdownMovesOnWithAnAdBreakOnlyOnline) {
    int asked = 0;
    RemoteAdService::instance().setAdBreakForTesting([&](QObject*, std::function<void()>) -> Task<bool> {
        ++asked;
        co_return false;
    });
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        asked = 0;
        opened.clear();
        tab->setProperty("offlineMode", offline);
        tab->_applyEpisodeSelection(tab->anime().episodes()[1], 1, std::nullopt);
        tab->supervisor().startNextEpisodeCountdown(1, 2);
        ASSERT_TRUE(driveUntil([&] { return !opened.isEmpty() && !tab->episodeTransitionRunning(); }));
        EXPECT_EQ(opened, QList<int>{3});
        EXPECT_EQ(asked, offline ? 0 : 1);
        // Any tap during a countdown cancels it.
        tab->supervisor().startNextEpisodeCountdown(2, 3);
        tab->onEpisodeTappedInList(0);
        EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
        ASSERT_TRUE(driveUntil([&] { return !tab->episodeTransitionRunning(); }));
        clock.advance(6s);
        EXPECT_EQ(tab->currentEpisodeIndex(), 0) << "the countdown's switch never runs";
    }
}

TEST_F(EpisodeSwitchTest, ANeighboursPreparationLeavesThePlayingSourceAlone) {
    tab->mirrorState().noteSource(episodeLink(1));
    const auto triedBefore = tab->mirrorState().triedMirrors;
    bool done = false;
    launch([&]() -> Task<void> {
        (void)co_await tab->sourceCache().prepareSource(episodeLink(2), {});
        done = true;
    });
    ASSERT_TRUE(driveUntil([&] { return done; }));
    EXPECT_EQ(tab->mirrorState().currentSourceUrl, episodeLink(1));
    EXPECT_EQ(tab->mirrorState().triedMirrors, triedBefore);
}


// An episode tapped in the list with the force-landscape setting on opens the
// full-screen page even in portrait; without the setting only phone
// landscape opens it, and then not as forced.
TEST_F(EpisodeSwitchTest, AnEpisodeTappedInTheListOpensTheFullScreenPageAsTheSettingAndOrientationSay) {
    struct Row {
        bool forceSetting;
        bool phoneLandscape;
        std::optional<bool> openedForced;  // none: the page stays closed
    };
    const Row rows[] = {
        {true, false, true},
        {true, true, true},
        {false, false, std::nullopt},
        {false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "force " << row.forceSetting << " phone landscape " << row.phoneLandscape);
        AppSettings::instance().setForceLandscapeInternalPlayerFromEpisodeList(row.forceSetting);
        tab = makeTab(6);
        opened.clear();
        QList<bool> pages;
        AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState&, bool forced) { pages << forced; };
        tab->mutableFields().lastPhoneLandscape = row.phoneLandscape;
        tab->onEpisodeTappedInList(1);
        ASSERT_TRUE(driveUntil([&] { return opened == QList<int>{2} && !tab->episodeTransitionRunning(); }));
        // The page opens one frame after the player started.
        clock.advance(20ms);
        test::spinFor(2ms);
        clock.advance(20ms);
        if (row.openedForced) {
            EXPECT_EQ(pages, QList<bool>{*row.openedForced});
            EXPECT_TRUE(tab->fields().fullscreenRouteOpen);
        } else {
            EXPECT_TRUE(pages.isEmpty());
            EXPECT_FALSE(tab->fields().fullscreenRouteOpen);
        }
        EXPECT_FALSE(tab->fields().startedFromEpisodeList) << "the mark is used once";
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
    }
    AppSettings::instance().setForceLandscapeInternalPlayerFromEpisodeList(false);
}

}  // namespace
}  // namespace quorvinel::watch
