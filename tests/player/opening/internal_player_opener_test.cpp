// The opener's order of players, attempts, pauses, time-outs and staleness
// over scripted players and the fake clock; real players are in
// internal_player_opener_mpv_test.
#include "player/opening/internal_player_opener.h"
#include "player/opening/play_url_check.h"

#include "player/sources/player_failure_text.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/scripted_platform_player.h"

#include <gtest/gtest.h>

#include <QPointer>

using namespace std::chrono_literals;

namespace quorvinel::test {
namespace {

using player::EpisodeVideoController;
using player::InternalPlayerOpener;
using player::InternalPlayers;
using player::PlatformVideoPlayer;
using player::PlatformVideoSource;
using player::VideoControllerKind;
using Micros = std::chrono::microseconds;

const QString kHlsUrl = QStringLiteral("https://p0.test/hls/ep1/index.m3u8");
const QString kMp4Url = QStringLiteral("https://p0.test/video/ep1.mp4");
const HttpHeaders kHeaders = {{"User-Agent", "agent"}, {"Referer", "https://p0.test/"}};

struct HlsCall {
    QHash<QString, QString> headers;
    std::optional<Micros> start;
    QString url;
};

class OpenInternalPlayerTest : public ::testing::Test {
public:
    InternalPlayers players() {
        InternalPlayers p;
        p.openHls = [this](QHash<QString, QString> headers, std::optional<Micros> start,
                           QString url) -> Task<std::shared_ptr<EpisodeVideoController>> {
            hlsCalls.append({headers, start, url});
            return hlsOpening.task();
        };
        p.platformPlayer = [this](PlatformVideoSource source) {
            sources.append(source);
            auto player = std::make_unique<ScriptedPlatformPlayer>();
            made.append(player.get());
            openings.append(player->opening);
            disposals.append(player->disposals);
            return std::unique_ptr<PlatformVideoPlayer>(std::move(player));
        };
        return p;
    }
    void open(const QString& url, std::optional<Micros> start = std::nullopt) {
        task = opener._openInternalPlayer(url, kHeaders, start, [this] { return stale; });
    }
    bool madeAtLeast(int n) {
        return spinUntil([&] { return made.size() >= n; }, 2s);
    }
    Completer<void> opening(int i) {
        EXPECT_TRUE(madeAtLeast(i + 1)) << "platform player " << i;
        return openings.at(std::min(i, int(openings.size()) - 1));
    }
    int disposalsOf(int i) const { return *disposals.at(i); }
    void succeed(int i) {
        ASSERT_TRUE(madeAtLeast(i + 1));
        made.at(i)->succeed();
    }
    void clearMade() {
        made.clear();
        openings.clear();
        disposals.clear();
        sources.clear();
    }
    // Lets the open run on until it waits for the clock or ends.
    bool waitForTimer() {
        return spinUntil([&] { return clock.nextDue().has_value() || task->isReady(); }, 2s);
    }
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow().time_since_epoch());
    }
    // Moves the clock from timer to timer, never past `limit`.
    void runClockUntil(std::chrono::milliseconds limit) {
        while (waitForTimer() && !task->isReady()) {
            const std::chrono::milliseconds due = *clock.nextDue();
            if (elapsed() + due > limit) break;
            clock.advance(due);
        }
    }
    std::shared_ptr<FakeVideoController> fakeHls() {
        auto c = std::make_shared<FakeVideoController>();
        c->setKind(VideoControllerKind::WindowsHls);
        c->setHlsStream(true);
        c->setSurfaceMayBeVisible(true);
        c->publishNow(FakeVideoController::readyValue());
        return c;
    }

    FakeClock clock;
    Completer<std::shared_ptr<EpisodeVideoController>> hlsOpening;
    QList<HlsCall> hlsCalls;
    QList<PlatformVideoSource> sources;
    QList<ScriptedPlatformPlayer*> made;  // alive until the opener releases them
    QList<Completer<void>> openings;
    QList<std::shared_ptr<int>> disposals;
    bool stale = false;
    bool mounted = true;
    InternalPlayerOpener opener{players(), [this] { return mounted; }};
    std::optional<Task<std::shared_ptr<EpisodeVideoController>>> task;
};

TEST_F(OpenInternalPlayerTest, AnHlsLinkOpensTheHlsControllerAtTheStartWithTheHeaders) {
    open(kHlsUrl, 754s);
    const auto hls = fakeHls();
    hlsOpening.complete(hls);
    const auto controller = runTask(*task);
    EXPECT_EQ(controller, hls);
    ASSERT_EQ(hlsCalls.size(), 1);
    EXPECT_EQ(hlsCalls[0].url, kHlsUrl);
    EXPECT_EQ(hlsCalls[0].start, std::optional<Micros>(754s));
    EXPECT_EQ(hlsCalls[0].headers.value("User-Agent"), "agent");
    EXPECT_EQ(hlsCalls[0].headers.value("Referer"), "https://p0.test/");
    EXPECT_TRUE(made.isEmpty()) << "no platform player after a working HLS open";
    EXPECT_FALSE(hls->isDisposed());
}

TEST_F(OpenInternalPlayerTest, AFailedHlsOpenGoesOnWithThreePlatformAttempts450And900MillisecondsApart) {
    struct Case {
        const char* name;
        bool thirdSucceeds;
    };
    for (const Case c : {Case{"all three fail", false}, Case{"the third opens", true}}) {
        clearMade();
        hlsOpening = {};
        open(kHlsUrl, 30s);
        hlsOpening.completeError(MessageException("hls broke"));
        opening(0).completeError(MessageException("first"));
        ASSERT_TRUE(waitForTimer());
        EXPECT_EQ(disposalsOf(0), 1) << c.name;
        EXPECT_EQ(clock.nextDue(), std::optional<std::chrono::milliseconds>(450ms)) << c.name;
        clock.advance(449ms);
        EXPECT_EQ(made.size(), 1) << c.name << ": the second attempt waits for its pause";
        clock.advance(1ms);
        opening(1).completeError(MessageException("second"));
        ASSERT_TRUE(waitForTimer());
        EXPECT_EQ(clock.nextDue(), std::optional<std::chrono::milliseconds>(900ms)) << c.name;
        clock.advance(900ms);
        if (c.thirdSucceeds) {
            succeed(2);
            const auto controller = runTask(*task);
            EXPECT_EQ(controller->kind(), VideoControllerKind::Platform) << c.name;
            EXPECT_TRUE(controller->isHlsStream()) << c.name;
            EXPECT_TRUE(controller->value().isInitialized) << c.name;
            EXPECT_EQ(disposalsOf(2), 0) << c.name;
            runTask(controller->dispose());
        } else {
            opening(2).completeError(MessageException("third"));
            EXPECT_EQ(failureText(*task), "third") << c.name;
            EXPECT_EQ(disposalsOf(2), 1) << c.name;
            EXPECT_FALSE(clock.nextDue()) << c.name << ": no fourth attempt";
        }
        EXPECT_EQ(made.size(), 3) << c.name;
        for (const PlatformVideoSource& s : sources) {
            EXPECT_EQ(s.kind, PlatformVideoSource::Kind::Network);
            EXPECT_EQ(s.location, kHlsUrl);
            EXPECT_EQ(s.headers, kHeaders);
            EXPECT_TRUE(s.hlsHint) << "the platform player is told it plays HLS";
        }
    }
}

TEST_F(OpenInternalPlayerTest, ThreeHangingAttemptsEndAfter85Point35Seconds) {
    open(kMp4Url, 100s);
    // 28 s, 450 ms, 28 s, 900 ms: the third attempt starts at 57.35 s.
    runClockUntil(85'349ms);
    EXPECT_EQ(elapsed(), 57'350ms);
    EXPECT_EQ(made.size(), 3);
    EXPECT_EQ(clock.nextDue(), std::optional<std::chrono::milliseconds>(28s));
    clock.advance(27'999ms);
    EXPECT_FALSE(spinUntil([&] { return task->isReady(); }, 50ms)) << "still waiting at 85.349 s";
    clock.advance(1ms);
    EXPECT_EQ(failureText(*task), "Плеер слишком долго загружает видео.");
    EXPECT_TRUE(hlsCalls.isEmpty()) << "a link that is not HLS skips the HLS controller";
    for (const auto& d : disposals) EXPECT_EQ(*d, 1);
    EXPECT_FALSE(sources[0].hlsHint);
}

TEST_F(OpenInternalPlayerTest, AStaleOpenReleasesWhatItMadeAndFailsAsStale) {
    struct Case {
        const char* name;
        QString url;
        std::function<void(OpenInternalPlayerTest&)> script;
        QString failure;
        int platformPlayers;
    };
    std::shared_ptr<FakeVideoController> openedHls;
    const QString staleText = QStringLiteral("stale_player_initialization");
    const Case cases[] = {
        {"the HLS controller opened for a stale load", kHlsUrl,
         [&openedHls](OpenInternalPlayerTest& t) {
             openedHls = t.fakeHls();
             t.stale = true;
             t.hlsOpening.complete(openedHls);
         },
         staleText, 0},
        {"the HLS open failed for a stale load", kHlsUrl,
         [](OpenInternalPlayerTest& t) {
             t.stale = true;
             t.hlsOpening.completeError(MessageException("hls broke"));
         },
         staleText, 0},
        {"stale during the first initialisation", kMp4Url,
         [](OpenInternalPlayerTest& t) {
             t.stale = true;
             t.succeed(0);
         },
         staleText, 1},
        {"stale during the pause between attempts", kMp4Url,
         [](OpenInternalPlayerTest& t) {
             t.opening(0).completeError(MessageException("busy"));
             ASSERT_TRUE(t.waitForTimer());
             t.stale = true;
             t.clock.advance(450ms);
         },
         staleText, 1},
        {"the tab went during the pause", kMp4Url,
         [](OpenInternalPlayerTest& t) {
             t.opening(0).completeError(MessageException("busy"));
             ASSERT_TRUE(t.waitForTimer());
             t.mounted = false;
             t.clock.advance(450ms);
         },
         QStringLiteral("Player widget is no longer mounted"), 1},
    };
    for (const Case& c : cases) {
        clearMade();
        hlsOpening = {};
        stale = false;
        mounted = true;
        open(c.url);
        c.script(*this);
        // The HLS controller's picture may still be up: it goes a frame and 80 ms later.
        runClockUntil(1s);
        EXPECT_EQ(failureText(*task), c.failure) << c.name;
        EXPECT_EQ(made.size(), c.platformPlayers) << c.name;
        for (const auto& d : disposals) EXPECT_EQ(*d, 1) << c.name;
    }
    ASSERT_TRUE(openedHls);
    EXPECT_TRUE(openedHls->isDisposed());
    ASSERT_EQ(openedHls->count(FakeVideoController::Op::Dispose), 1);
    EXPECT_GE(openedHls->commandsOf(FakeVideoController::Op::Dispose)[0].at, 80ms);
}

TEST(OpenInternalPlayerUrlTest, OnlyHttpAndHttpsUrlsWithAHostArePlayable) {
    struct Case {
        const char* url;
        bool playable;
    };
    const Case cases[] = {
        {"https://p0.test/hls/ep1/index.m3u8", true},
        {"http://127.0.0.1:8813/720/index.m3u8", true},
        {"HTTPS://P0.TEST/video.mp4", true},
        {" https://p1.test:8443/x.m3u8 ", true},
        {"file:///etc/passwd", false},
        {"file:/home/viewer/episode.mp4", false},
        {"udp://239.0.0.1:1234", false},
        {"javascript:alert(1)", false},
        {"rtmp://p0.test/live", false},
        {"data:application/vnd.apple.mpegurl;base64,I0VYVE0zVQ==", false},
        {"", false},
        {"   ", false},
        {"/hls/ep1/index.m3u8", false},
        {"//p0.test/x.m3u8", false},
        {"https:///x.m3u8", false},
        {"http://[::1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player::playableStreamUrl(QString::fromUtf8(c.url)).has_value(), c.playable) << c.url;
    }
}

TEST_F(OpenInternalPlayerTest, AUrlThatIsNotHttpOrHttpsReachesNoPlayer) {
    for (const char* url : {"file:///etc/passwd.m3u8", "udp://239.0.0.1:1234/hls/x", "javascript:alert(1)", ""}) {
        open(QString::fromUtf8(url));
        EXPECT_EQ(failureText(*task), player::unusableLinkText()) << url;
    }
    EXPECT_TRUE(hlsCalls.isEmpty());
    EXPECT_TRUE(made.isEmpty());
}

}  // namespace
}  // namespace quorvinel::test
