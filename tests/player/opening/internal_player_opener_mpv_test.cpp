// The online opener with real libmpv players (vo=null, ao=null) on the media
// fixture's three loopback mirrors: a healthy mirror plays, a refused one and
// one that answers 404 to everything fail through every attempt quickly.
// Each open's duration is printed for the record; the tests assert what
// ended each attempt, not how long it took.
#include "player/opening/internal_player_opener.h"

#include "player/hls/mpv_windows_hls_player.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/routing/media_request_headers.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>

using namespace std::chrono_literals;

namespace quorvinel::test {
namespace {

using player::EpisodeVideoController;
using player::InternalPlayerOpener;
using player::InternalPlayers;
using player::PlatformVideoPlayer;
using player::PlatformVideoSource;
using player::VideoControllerKind;

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};

// A headless libmpv platform player that notes how its initialisation ended.
class NotingPlatformPlayer final : public PlatformVideoPlayer {
public:
    NotingPlatformPlayer(PlatformVideoSource source, QStringList& ends)
        : inner_(player::hls::loadMpvBackend(), std::move(source), false, kHeadless), ends_(ends) {
        connect(&inner_, &PlatformVideoPlayer::valueChanged, this, &PlatformVideoPlayer::valueChanged);
    }
    player::PlayerValue value() const override { return inner_.value(); }
    Task<void> initialize() override {
        QPointer<NotingPlatformPlayer> self(this);
        QStringList* ends = &ends_;
        try {
            co_await inner_.initialize();
        } catch (const std::exception& e) {
            ends->append(QString::fromUtf8(e.what()));
            throw;
        }
        ends->append(QStringLiteral("opened"));
    }
    Task<void> play() override { return inner_.play(); }
    Task<void> pause() override { return inner_.pause(); }
    Task<void> seekTo(std::chrono::microseconds p) override { return inner_.seekTo(p); }
    Task<void> setVolume(double v) override { return inner_.setVolume(v); }
    Task<void> setPlaybackSpeed(double s) override { return inner_.setPlaybackSpeed(s); }
    Task<void> setLooping(bool l) override { return inner_.setLooping(l); }
    Task<void> dispose() override { return inner_.dispose(); }

private:
    player::MpvPlatformVideoPlayer inner_;
    QStringList& ends_;
};

class OpenInternalPlayerMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = &player::hls::loadMpvBackend();
        ASSERT_TRUE(server_.listen());
        server_.exportPlayerMirrors();
    }
    void TearDown() override {
        if (controller_) runTask(controller_->dispose());
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 10s));
    }

    InternalPlayers players() {
        InternalPlayers p;
        p.hlsPlayer = [this]() -> std::shared_ptr<player::hls::WindowsHlsPlayer> {
            ++hlsPlayers_;
            return std::shared_ptr<player::hls::WindowsHlsPlayer>(
                new player::hls::MpvWindowsHlsPlayer(*backend_, false, kHeadless),
                [](player::hls::WindowsHlsPlayer* p) { p->deleteLater(); });
        };
        p.platformPlayer = [this](PlatformVideoSource source) {
            return std::unique_ptr<PlatformVideoPlayer>(new NotingPlatformPlayer(std::move(source), attemptEnds_));
        };
        return p;
    }

    struct Outcome {
        std::shared_ptr<EpisodeVideoController> controller;
        QString failure;
        qint64 ms = 0;
    };
    Outcome open(const QString& url, const char* label) {
        InternalPlayerOpener opener(players());
        QElapsedTimer timer;
        timer.start();
        Outcome outcome;
        try {
            outcome.controller = runTask(
                opener._openInternalPlayer(url, player::mediaRequestHeadersFor(QUrl(url)), std::nullopt,
                                           [] { return false; }),
                100s);
        } catch (const MessageException& e) {
            outcome.failure = e.message();
        } catch (const TimeoutException& e) {
            outcome.failure = QStringLiteral("timeout: ") + e.message();
        } catch (const std::exception& e) {
            outcome.failure = QString::fromUtf8(e.what());
        }
        outcome.ms = timer.elapsed();
        std::printf("[ open time ] %s: %lld ms (%s)\n", label, static_cast<long long>(outcome.ms),
                    outcome.controller ? "opened" : qPrintable(outcome.failure));
        std::fflush(stdout);
        controller_ = outcome.controller;
        return outcome;
    }

    MediaFixtureServer server_;
    mpv::MpvBackend* backend_ = nullptr;
    std::shared_ptr<EpisodeVideoController> controller_;
    int hlsPlayers_ = 0;
    QStringList attemptEnds_;
};

TEST_F(OpenInternalPlayerMpvTest, AnHlsSourceOpensFromAHealthyMirrorInTheHlsController) {
    const Outcome outcome = open(server_.url(HlsFixture::master(), 1), "healthy mirror 1, HLS");
    ASSERT_TRUE(outcome.controller) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.controller->kind(), VideoControllerKind::WindowsHls);
    EXPECT_TRUE(outcome.controller->value().isInitialized);
    EXPECT_TRUE(attemptEnds_.isEmpty()) << "no platform attempt";
    EXPECT_GT(server_.requestCount("/master.m3u8", 1), 0);
    const auto servedSegments = [this] {
        int segments = 0;
        for (const MediaRequest& r : server_.requests()) {
            if (r.path.endsWith(".ts") && r.status >= 200 && r.status < 300) ++segments;
        }
        return segments;
    };
    EXPECT_TRUE(spinUntil([&] { return servedSegments() > 0; }, 10s)) << "media came from the mirror";
    for (const MediaRequest& r : server_.requests()) EXPECT_EQ(r.host, 1) << r.path.toStdString();
}

TEST_F(OpenInternalPlayerMpvTest, ARefusedAndAnAll404MirrorFailEveryAttemptOnItsOwnErrorNotTheTimeOut) {
    struct Case {
        const char* name;
        MediaFault fault;
        QString relative;
    };
    const Case cases[] = {
        {"refused mirror 0, HLS", MediaFault::refuse(), HlsFixture::master()},
        {"all-404 mirror 0, HLS", MediaFault::notFound(), HlsFixture::master()},
        {"refused mirror 0, MP4", MediaFault::refuse(), HlsFixture::mp4()},
        {"all-404 mirror 0, MP4", MediaFault::notFound(), HlsFixture::mp4()},
    };
    for (const Case& c : cases) {
        server_.setFault(0, c.fault);
        attemptEnds_.clear();
        hlsPlayers_ = 0;
        const Outcome outcome = open(server_.url(c.relative, 0), c.name);
        EXPECT_FALSE(outcome.controller) << c.name;
        EXPECT_NE(outcome.failure, player::slowPlayerText()) << c.name;
        EXPECT_FALSE(outcome.failure.startsWith("timeout")) << c.name;
        EXPECT_EQ(hlsPlayers_, c.relative.endsWith(".m3u8") ? 1 : 0) << c.name;
        // Every attempt ended on its own failure before the opener's 28 s ran out.
        EXPECT_EQ(attemptEnds_.size(), 3) << c.name << ": " << attemptEnds_.join(" | ").toStdString();
        for (const QString& end : attemptEnds_) EXPECT_NE(end, "opened") << c.name;
        for (const MediaRequest& r : server_.requests()) EXPECT_EQ(r.host, 0) << c.name;
        server_.clearRequests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 10s)) << c.name;
    }
}

}  // namespace
}  // namespace quorvinel::test
