#include "player/mpv/mpv_module_loader.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/platform/platform_video_controller.h"
#include "player/routing/media_request_headers.h"

#include "core/async/zone.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <cmath>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using mpv::MpvBackend;
using mpv::MpvModuleLoader;
using test::HlsFixture;
using test::runTask;
using test::spinUntil;
using test::TestHttpReply;
using test::TestHttpRequest;
using test::TestHttpServer;

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};

// Serves the media fixture, answering ranges with 206 as media hosts do; an
// MP4 at most 128 KiB at a time, so a player reads it in several ranges.
TestHttpReply serveFixture(const TestHttpRequest& request) {
    const QString relative = QString::fromUtf8(request.path).mid(1);
    QFile file(HlsFixture::instance().path(relative));
    if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "", "text/plain"};
    const QByteArray body = file.readAll();
    const QByteArray type = relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl"
                            : relative.endsWith(".mp4") ? "video/mp4"
                                                        : "video/mp2t";
    const QRegularExpressionMatch range =
        QRegularExpression("^bytes=(\\d+)-(\\d*)$").match(QString::fromLatin1(request.headers.value("range")));
    if (!range.hasMatch()) return TestHttpReply{200, body, type};
    const qint64 start = range.captured(1).toLongLong();
    const qint64 asked = range.captured(2).isEmpty() ? body.size() - 1 : range.captured(2).toLongLong();
    const qint64 chunk = relative.endsWith(".mp4") ? (128 << 10) : body.size();
    const qint64 end = std::min<qint64>({asked, body.size() - 1, start + chunk - 1});
    if (start >= body.size()) return TestHttpReply{416, "", "text/plain"};
    TestHttpReply reply{206, body.mid(start, end - start + 1), type};
    reply.headers = {{"Content-Range", QStringLiteral("bytes %1-%2/%3").arg(start).arg(end).arg(body.size()).toLatin1()},
                     {"Accept-Ranges", "bytes"}};
    return reply;
}

class PlatformVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = MpvModuleLoader::instance().load();
        ASSERT_NE(backend, nullptr) << MpvModuleLoader::instance().error().toStdString();
        (void)HlsFixture::instance();
        server.setHandler(serveFixture);
        ASSERT_TRUE(server.listen());
    }
    void TearDown() override {
        EXPECT_TRUE(spinUntil([this] { return backend && backend->liveHandles() == 0; }, 5s));
    }
    QString url(const QString& relative) const { return server.baseUrl() + '/' + relative; }

    std::unique_ptr<MpvPlatformVideoPlayer> networkPlayer(const QString& relative, bool hls,
                                                          QList<std::pair<QString, QString>> extra = {}) {
        const QString link = url(relative);
        return std::make_unique<MpvPlatformVideoPlayer>(
            *backend, PlatformVideoSource::network(link, mediaRequestHeadersFor(QUrl(link)), hls), false, kHeadless + extra);
    }

    MpvBackend* backend = nullptr;
    TestHttpServer server;
};

TEST_F(PlatformVideoPlayerTest, Mp4OverTheNetworkCarriesTheHeadersAndSeeksThroughRangedRequests) {
    // No forward cache: the demuxer reads only what it needs, so the seek
    // has to ask for a later range.
    auto player = networkPlayer(HlsFixture::mp4(), false, {{"cache", "no"}});
    runTask(player->initialize(), 20s);
    const PlayerValue opened = player->value();
    EXPECT_TRUE(opened.isInitialized);
    EXPECT_EQ(opened.size, QSizeF(640, 360));
    EXPECT_FALSE(opened.isPlaying) << "opened paused";
    ASSERT_FALSE(server.requests().isEmpty());
    const QByteArray origin = server.baseUrl().toUtf8();
    for (const TestHttpRequest& r : server.requests()) {
        EXPECT_EQ(r.headers.value("user-agent"), QByteArray(kMediaUserAgent)) << "the comma inside survives";
        EXPECT_EQ(r.headers.value("origin"), origin);
        EXPECT_EQ(r.headers.value("referer"), origin + '/');
        EXPECT_EQ(r.headers.value("accept"), "*/*");
    }

    PlatformVideoController controller(std::move(player));
    const qsizetype before = server.requests().size();
    runTask(controller.seekTo(5s), 20s);
    ASSERT_TRUE(spinUntil([&] { return std::chrono::abs(controller.value().position - 5s) < 600ms; }, 10s))
        << controller.value().positionMs();
    runTask(controller.play());
    ASSERT_TRUE(spinUntil([&] { return controller.value().position > 5500ms; }, 10s)) << controller.value().positionMs();
    // Playing from the new position needed ranges past everything read before.
    auto rangeStart = [](const TestHttpRequest& r) {
        const QByteArray range = r.headers.value("range");
        return range.startsWith("bytes=") ? range.mid(6, range.indexOf('-') - 6).toLongLong() : -1;
    };
    qint64 readBefore = 0;
    for (qsizetype i = 0; i < before; ++i) readBefore = std::max(readBefore, rangeStart(server.requests()[i]));
    bool skipped = false;
    for (qsizetype i = before; i < server.requests().size(); ++i) {
        skipped |= rangeStart(server.requests()[i]) > readBefore + (128 << 10);
    }
    EXPECT_TRUE(skipped) << "read up to " << readBefore;
    runTask(controller.dispose());
}

TEST_F(PlatformVideoPlayerTest, HlsSeekOfThePlatformControllerLands) {
    auto player = networkPlayer(HlsFixture::master(), true);
    runTask(player->initialize(), 20s);
    PlatformVideoController controller(std::move(player), true);
    EXPECT_TRUE(controller.isHlsStream());
    runTask(controller.play());
    ASSERT_TRUE(spinUntil([&] { return controller.value().position > 300ms; }, 10s));
    runTask(controller.seekTo(12s), 20s);
    EXPECT_LE(std::chrono::abs(controller.value().position - 12s), 4s) << controller.value().positionMs();
    EXPECT_TRUE(spinUntil([&] { return controller.value().isPlaying && controller.value().position > 12s; }, 10s));
    int segments = 0;
    for (const TestHttpRequest& r : server.requests()) {
        segments += r.path.endsWith(".ts") ? 1 : 0;
        EXPECT_EQ(r.headers.value("user-agent"), QByteArray(kMediaUserAgent)) << r.path.constData();
        EXPECT_EQ(r.headers.value("origin"), server.baseUrl().toUtf8()) << r.path.constData();
    }
    EXPECT_GT(segments, 0);
    runTask(controller.dispose());
}

// A mirror refusing every segment from 16 s on: libmpv ends the file as if
// complete, which is a failed stream, not the end of the video.
TEST_F(PlatformVideoPlayerTest, ANetworkStreamEndingEarlyIsAnErrorNotTheEnd) {
    server.setHandler([](const TestHttpRequest& request) {
        const QString path = QString::fromUtf8(request.path);
        if (path.startsWith("/360/seg") && path.mid(8).chopped(3).toInt() >= 4) {
            return TestHttpReply{403, "refused", "text/plain"};
        }
        return serveFixture(request);
    });
    auto player = networkPlayer(HlsFixture::variant360(), true, {{"speed", "8"}});
    runTask(player->initialize(), 20s);
    runTask(player->play());
    QList<PlayerValue> seen;
    QObject::connect(player.get(), &MpvPlatformVideoPlayer::valueChanged, player.get(),
                     [&] { seen.append(player->value()); });
    ASSERT_TRUE(spinUntil([&] { return player->value().hasError() || player->value().isCompleted; }, 40s));
    const PlayerValue v = player->value();
    EXPECT_FALSE(v.isCompleted);
    // The value before the error still shows playback going on, so a
    // recovery resumes it.
    ASSERT_GE(seen.size(), 2);
    EXPECT_TRUE(seen.at(seen.size() - 2).isPlaying);
    EXPECT_EQ(v.errorDescription,
              translateText(QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз.")));
    EXPECT_LT(v.position, 21s);
    runTask(player->dispose());
}

TEST_F(PlatformVideoPlayerTest, ABrokenSourceFailsTheInitialisationAtOnce) {
    for (const QString& link : {url("absent.mp4"), QStringLiteral("http://127.0.0.1:1/none.mp4")}) {
        MpvPlatformVideoPlayer player(*backend, PlatformVideoSource::network(link), false, kHeadless);
        // Well inside the opener's 28 s: the file error ends the wait.
        EXPECT_THROW(runTask(player.initialize(), 8s), std::exception) << link.toStdString();
        EXPECT_FALSE(player.value().isInitialized);
    }
}

// libmpv starts on another thread while the initialisation waits: a dispose
// meanwhile fails it, a delete ends it, and the handle made meanwhile goes
// either way, with no failure left unseen.
TEST_F(PlatformVideoPlayerTest, APlayerGoneWhileLibmpvStartsEndsItsInitialisation) {
    for (const bool deleted : {false, true}) {
        int unseen = 0;
        auto player = std::make_unique<MpvPlatformVideoPlayer>(
            *backend, PlatformVideoSource::file(HlsFixture::instance().path(HlsFixture::colourBars())), false, kHeadless);
        Task<void> initializing = Zone::run(Zone::Spec().onError([&](std::exception_ptr) { ++unseen; }),
                                            [&] { return player->initialize(); });
        EXPECT_FALSE(initializing.isReady());
        if (deleted) {
            player.reset();
            EXPECT_NO_THROW(runTask(initializing, 8s)) << "deleted";
        } else {
            runTask(player->dispose());
            EXPECT_THROW(runTask(initializing, 8s), std::exception) << "disposed";
            EXPECT_FALSE(player->value().isInitialized);
        }
        EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 5s)) << (deleted ? "deleted" : "disposed");
        EXPECT_EQ(unseen, 0) << (deleted ? "deleted" : "disposed");
    }
}

TEST_F(PlatformVideoPlayerTest, LocalFileVolumeSpeedLoopingListenersAndDispose) {
    MpvPlatformVideoPlayer player(*backend, PlatformVideoSource::file(HlsFixture::instance().path(HlsFixture::colourBars())),
                                  false, kHeadless);
    int changes = 0;
    QObject::connect(&player, &PlatformVideoPlayer::valueChanged, [&] { ++changes; });
    runTask(player.initialize(), 20s);
    EXPECT_EQ(player.videoOutput(), nullptr) << "headless";
    EXPECT_EQ(player.value().size, QSizeF(1280, 720));
    EXPECT_NEAR(double(player.value().durationMs()), 8000, 200);
    EXPECT_GT(changes, 0);

    runTask(player.setVolume(3.0));
    EXPECT_TRUE(spinUntil([&] { return player.value().volume == 1.0; }));
    runTask(player.setVolume(0.25));
    EXPECT_TRUE(spinUntil([&] { return player.value().volume == 0.25; }));
    runTask(player.setVolume(-1));
    EXPECT_TRUE(spinUntil([&] { return player.value().volume == 0.0; }));
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_THROW(runTask(player.setPlaybackSpeed(bad)), PreconditionError) << bad;
    }
    runTask(player.setPlaybackSpeed(1.5));
    EXPECT_TRUE(spinUntil([&] { return player.value().playbackSpeed == 1.5; }));
    runTask(player.setLooping(true));
    EXPECT_TRUE(player.value().isLooping);
    runTask(player.play());
    EXPECT_TRUE(spinUntil([&] { return player.value().isPlaying && player.value().position > 200ms; }));

    runTask(player.dispose());
    runTask(player.dispose());
    const int afterDispose = changes;
    runTask(player.play());
    runTask(player.seekTo(1s));
    EXPECT_FALSE(player.value().isInitialized);
    test::spinFor(100ms);
    EXPECT_EQ(changes, afterDispose);
}

TEST_F(PlatformVideoPlayerTest, ApplicationAssetsPlayFromResources) {
    // The fixture clip as a resource, registered at run time.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile qrc(dir.filePath("assets.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    qrc.write("<RCC><qresource prefix=\"/test-assets\"><file alias=\"clip.mp4\">" +
              HlsFixture::instance().path(HlsFixture::mp4()).toUtf8() + "</file></qresource></RCC>");
    qrc.close();
    const QString rcc = dir.filePath("assets.rcc");
    ASSERT_EQ(QProcess::execute(QUORVINEL_RCC, {"--binary", "--no-compress", qrc.fileName(), "-o", rcc}), 0);
    ASSERT_TRUE(QResource::registerResource(rcc));

    for (const QString& asset : {QStringLiteral(":/test-assets/clip.mp4"), QStringLiteral("qrc:/test-assets/clip.mp4")}) {
        MpvPlatformVideoPlayer player(*backend, PlatformVideoSource::asset(asset), false, kHeadless);
        runTask(player.initialize(), 20s);
        EXPECT_EQ(player.value().size, QSizeF(640, 360)) << asset.toStdString();
        runTask(player.dispose());
    }
    MpvPlatformVideoPlayer missing(*backend, PlatformVideoSource::asset(":/test-assets/none.mp4"), false, kHeadless);
    EXPECT_THROW(runTask(missing.initialize(), 8s), std::exception);
    EXPECT_TRUE(QResource::unregisterResource(rcc));
}

TEST(PlatformVideoSources, LoadTargetsAndOptions) {
    EXPECT_EQ(MpvPlatformVideoPlayer::loadTarget(PlatformVideoSource::asset(":/media/a.mp4")), "qrc:///media/a.mp4");
    EXPECT_EQ(MpvPlatformVideoPlayer::loadTarget(PlatformVideoSource::asset("qrc:/media/a.mp4")), "qrc:///media/a.mp4");
    EXPECT_EQ(MpvPlatformVideoPlayer::loadTarget(PlatformVideoSource::file("/tmp/a b,c.mp4")),
              "file:///tmp/a%20b,c.mp4");
    const PlatformVideoSource hls = PlatformVideoSource::network(
        "https://m.test/a.m3u8", {{"User-Agent", "A (B, C)"}, {"Origin", "https://m.test"}}, true);
    EXPECT_EQ(MpvPlatformVideoPlayer::headerFields(hls), "User-Agent: A (B\\, C),Origin: https://m.test");
    EXPECT_EQ(MpvPlatformVideoPlayer::loadOptions(hls).value("demuxer-lavf-format").toString(), "hls");
    EXPECT_TRUE(MpvPlatformVideoPlayer::loadOptions(PlatformVideoSource::network("https://m.test/a.mp4")).isEmpty());
    EXPECT_TRUE(MpvPlatformVideoPlayer::headerFields(PlatformVideoSource::file("/tmp/a.mp4")).isEmpty());
}

}  // namespace
}  // namespace quorvinel::player
