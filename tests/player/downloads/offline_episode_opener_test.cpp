// The opener's attempts, waits and staleness over scripted platform players
// and the fake clock; the real players are in offline_playback_mpv_test.
#include "player/downloads/offline_episode_opener.h"
#include "player/platform/platform_video_controller.h"

#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/scripted_platform_player.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using player::PlatformVideoPlayer;
using player::PlatformVideoSource;
using player::PlayerValue;

using test::failureText;

using test::ScriptedPlatformPlayer;

class OfflineEpisodeOpenerTest : public ::testing::Test {
public:
    OfflinePlayers players() {
        OfflinePlayers p;
        p.platformPlayer = [this](PlatformVideoSource source, OfflinePlayers::MpvOptions options) {
            sources.append(source);
            optionSets.append(options);
            auto player = std::make_unique<ScriptedPlatformPlayer>();
            made.append(player.get());
            return std::unique_ptr<PlatformVideoPlayer>(std::move(player));
        };
        p.startServer = [this](const QString& path) -> std::optional<OfflinePlaybackSource> {
            serverStarts.append(path);
            return std::nullopt;
        };
        p.hlsPlayer = [this]() -> std::shared_ptr<player::hls::WindowsHlsPlayer> {
            ++hlsPlayers;
            throw MessageException("no HLS player here");
        };
        return p;
    }
    QString file(const QString& name, const QByteArray& text) {
        QFile f(dir.path() + '/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    void open(QString path) {
        task = opener._openOfflineController(path, std::nullopt, [this] { return current; });
    }
    ScriptedPlatformPlayer& player(int i) {
        EXPECT_TRUE(test::spinUntil([&] { return made.size() > i; }, 2s));
        return *made.at(i);
    }
    // Lets the open run on until it waits for the clock.
    bool waitForTimer() {
        return test::spinUntil([&] { return clock.nextDue().has_value(); }, 2s);
    }
    void succeed(int i) {
        player(i).opened = true;
        player(i).opening.complete();
    }

    test::FakeClock clock;
    QTemporaryDir dir;
    QList<PlatformVideoSource> sources;
    QList<OfflinePlayers::MpvOptions> optionSets;
    QList<ScriptedPlatformPlayer*> made;
    QStringList serverStarts;
    int hlsPlayers = 0;
    bool current = true;
    OfflineEpisodeOpener opener{players()};
    std::optional<Task<std::shared_ptr<player::EpisodeVideoController>>> task;
};

TEST_F(OfflineEpisodeOpenerTest, APlaylistOpensAsItsFileUrlWithTheHlsHintAndTheLocalDemuxerOptions) {
    const QString playlist = file("offline_playback.m3u8", "#EXTM3U\n#EXTINF:4,\na.ts\n");
    open(playlist);
    succeed(0);
    const auto controller = test::runTask(*task);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->isHlsStream());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].kind, PlatformVideoSource::Kind::Network);
    EXPECT_TRUE(sources[0].hlsHint);
    EXPECT_EQ(sources[0].location, QUrl::fromLocalFile(playlist).toString());
    ASSERT_EQ(optionSets[0].size(), 1);
    EXPECT_EQ(optionSets[0][0].first, "demuxer-lavf-o");
    EXPECT_TRUE(optionSets[0][0].second.startsWith(
        "allowed_extensions=ALL,allowed_segment_extensions=ALL,extension_picky=0,protocol_whitelist=["));
    EXPECT_TRUE(optionSets[0][0].second.contains("file")) << optionSets[0][0].second.toStdString();
    EXPECT_TRUE(serverStarts.isEmpty());
    test::runTask(controller->dispose());
}

TEST_F(OfflineEpisodeOpenerTest, AMediaFileOpensAsAFileWithoutTheLiftedOptions) {
    const QString media = file("episode.mp4", "data");
    open(" " + media + " ");
    succeed(0);
    const auto controller = test::runTask(*task);
    EXPECT_FALSE(controller->isHlsStream());
    EXPECT_EQ(sources[0].kind, PlatformVideoSource::Kind::File);
    EXPECT_EQ(sources[0].location, media);
    EXPECT_TRUE(optionSets[0].isEmpty());
    test::runTask(controller->dispose());
}

TEST_F(OfflineEpisodeOpenerTest, TwoAttemptsOf28SecondsAPauseApart) {
    open(file("episode.mp4", "data"));
    player(0);
    EXPECT_EQ(clock.nextDue(), std::optional<std::chrono::milliseconds>(28s));
    clock.advance(28s);  // the first attempt times out
    ASSERT_TRUE(waitForTimer());
    EXPECT_EQ(*player(0).disposals, 1);
    EXPECT_EQ(clock.nextDue(), std::optional<std::chrono::milliseconds>(280ms)) << "the pause between attempts";
    EXPECT_EQ(made.size(), 1);
    clock.advance(280ms);
    player(1).opening.completeError(MessageException("decoder broke"));
    EXPECT_EQ(failureText(*task), "decoder broke");
    EXPECT_EQ(*player(1).disposals, 1);
    EXPECT_EQ(made.size(), 2);
    EXPECT_FALSE(clock.nextDue()) << "no third attempt";

    // A time-out on both gives the slow-player text.
    made.clear();
    open(file("other.mp4", "data"));
    player(0);
    clock.advance(28s);
    ASSERT_TRUE(waitForTimer());
    clock.advance(280ms);
    player(1);
    clock.advance(28s);
    EXPECT_EQ(failureText(*task), "Плеер слишком долго загружает видео.");
}

TEST_F(OfflineEpisodeOpenerTest, ASecondAttemptCanSucceed) {
    open(file("episode.mp4", "data"));
    player(0).opening.completeError(MessageException("busy"));
    ASSERT_TRUE(waitForTimer());
    clock.advance(280ms);
    succeed(1);
    const auto controller = test::runTask(*task);
    EXPECT_TRUE(controller->value().isInitialized);
    EXPECT_EQ(*player(0).disposals, 1);
    test::runTask(controller->dispose());
}

TEST_F(OfflineEpisodeOpenerTest, AStaleOpenReleasesItsPlayerAndFailsAsStale) {
    struct Case {
        const char* name;
        std::function<void(OfflineEpisodeOpenerTest&)> script;
        int made;
    };
    const Case cases[] = {
        {"stale during the first initialisation",
         [](OfflineEpisodeOpenerTest& t) {
             t.current = false;
             t.succeed(0);
         },
         1},
        {"stale during the pause between attempts",
         [](OfflineEpisodeOpenerTest& t) {
             t.player(0).opening.completeError(MessageException("busy"));
             ASSERT_TRUE(t.waitForTimer());
             t.current = false;
             t.clock.advance(280ms);
         },
         1},
        {"stale before anything", [](OfflineEpisodeOpenerTest& t) { t.current = false; }, 0},
    };
    for (const Case& c : cases) {
        made.clear();
        current = c.name == std::string("stale before anything") ? false : true;
        open(file("episode.mp4", "data"));
        c.script(*this);
        EXPECT_EQ(failureText(*task), "stale_player_initialization") << c.name;
        EXPECT_EQ(made.size(), c.made) << c.name;
        for (ScriptedPlatformPlayer* p : made) EXPECT_EQ(*p->disposals, 1) << c.name;
        current = true;
    }
}

TEST_F(OfflineEpisodeOpenerTest, AFragmentedPlaylistThatFailsThroughTheServerRouteFallsBackToThePlatformPlayer) {
    const QString playlist = file("index.m3u8", "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:4,\na.m4s\n");
    open(playlist);
    succeed(0);
    const auto controller = test::runTask(*task);
    EXPECT_EQ(serverStarts, QStringList{playlist});
    EXPECT_EQ(hlsPlayers, 1);
    EXPECT_EQ(sources.size(), 1);
    test::runTask(controller->dispose());

    // Both failing: the kept failure of the last attempt.
    made.clear();
    open(playlist);
    player(0).opening.completeError(MessageException("first"));
    ASSERT_TRUE(waitForTimer());
    clock.advance(280ms);
    player(1).opening.completeError(MessageException("second"));
    EXPECT_EQ(failureText(*task), "second");
}

TEST_F(OfflineEpisodeOpenerTest, AServerWhoseControllerFailsToOpenIsStoppedAtOnce) {
    int stops = 0;
    OfflinePlayers p = players();
    p.startServer = [&stops](const QString&) -> std::optional<OfflinePlaybackSource> {
        return OfflinePlaybackSource{QStringLiteral("http://127.0.0.1:9/hls_x/index.m3u8"), [&stops] { ++stops; }};
    };
    OfflineEpisodeOpener serverOpener(p);
    const QString playlist = file("index.m3u8", "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:4,\na.m4s\n");
    EXPECT_EQ(failureText(serverOpener._openThroughLocalServer(std::nullopt, playlist)), "no HLS player here");
    EXPECT_EQ(stops, 1);
}

TEST(OfflineEpisodeEndTest, TheEndIsWithin250MillisecondsOfTheDuration) {
    struct Case {
        const char* name;
        std::chrono::microseconds position;
        bool playing;
        bool buffering;
        bool error;
        std::chrono::microseconds duration;
        bool ended;
    };
    const Case cases[] = {
        {"249 ms before", 1440s - 249ms, false, false, false, 1440s, true},
        {"250 ms before", 1440s - 250ms, false, false, false, 1440s, true},
        {"251 ms before", 1440s - 251ms, false, false, false, 1440s, false},
        {"at the end", 1440s, false, false, false, 1440s, true},
        {"still playing", 1440s, true, false, false, 1440s, false},
        {"buffering", 1440s, false, true, false, 1440s, false},
        {"with an error", 1440s, false, false, true, 1440s, false},
        {"no duration", 0us, false, false, false, 0us, false},
    };
    for (const Case& c : cases) {
        PlayerValue v;
        v.position = c.position;
        v.isPlaying = c.playing;
        v.isBuffering = c.buffering;
        if (c.error) v.errorDescription = QStringLiteral("broken");
        v.duration = c.duration;
        EXPECT_EQ(showsEpisodeEnd(v), c.ended) << c.name;
    }
}

}  // namespace
}  // namespace quorvinel
