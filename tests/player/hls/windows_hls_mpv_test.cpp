// The controller over a real libmpv (no picture output: vo=null, the frame
// size stands in for the first frame) and media on loopback.
#include "player/hls/mpv_windows_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/mpv/mpv_player.h"

#include "core/texts/translate.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using namespace quorvinel::player::hls;
using quorvinel::player::PlayerValue;
using Micros = std::chrono::microseconds;

namespace quorvinel::test {
namespace {

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};
const QString kUserAgent =
    QStringLiteral("Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile");

// A real libmpv player that counts the commands it was given.
class CountingPlayer final : public WindowsHlsPlayer {
public:
    explicit CountingPlayer(mpv::MpvBackend& backend) : inner_(backend, false, kHeadless) {
        using P = WindowsHlsPlayer;
        connect(&inner_, &P::playingChanged, this, &P::playingChanged);
        connect(&inner_, &P::bufferingChanged, this, [this](bool b) {
            sawBuffering |= b;
            // The start of a file flashes the flag too; a stall comes later.
            sawStall |= b && inner_.state().position >= Micros(1000000);
            emit bufferingChanged(b);
        });
        connect(&inner_, &P::positionChanged, this, &P::positionChanged);
        connect(&inner_, &P::durationChanged, this, &P::durationChanged);
        connect(&inner_, &P::bufferChanged, this, &P::bufferChanged);
        connect(&inner_, &P::rateChanged, this, &P::rateChanged);
        connect(&inner_, &P::volumeChanged, this, &P::volumeChanged);
        connect(&inner_, &P::widthChanged, this, &P::widthChanged);
        connect(&inner_, &P::heightChanged, this, &P::heightChanged);
        connect(&inner_, &P::completedChanged, this, &P::completedChanged);
        connect(&inner_, &P::errorOccurred, this, [this](const QString& e) {
            errors << e;
            emit errorOccurred(e);
        });
    }
    Task<void> setProperty(const QString& n, const QString& v) override { return inner_.setProperty(n, v); }
    Task<void> playerOpenDirect(const WindowsHlsMedia& m) override {
        ++opens;
        return inner_.playerOpenDirect(m);
    }
    Task<void> playerPlayDirect() override { return inner_.playerPlayDirect(); }
    Task<void> playerPauseDirect() override { return inner_.playerPauseDirect(); }
    Task<void> playerSeekDirect(Micros p) override {
        ++seeks;
        return inner_.playerSeekDirect(p);
    }
    Task<void> playerSetRateDirect(double r) override { return inner_.playerSetRateDirect(r); }
    Task<void> playerSetVolumeDirect(double v) override { return inner_.playerSetVolumeDirect(v); }
    Task<void> playerDisposeDirect() override { return inner_.playerDisposeDirect(); }
    const WindowsHlsPlayerState& state() const override { return inner_.state(); }

    int opens = 0;
    int seeks = 0;
    bool sawBuffering = false;
    bool sawStall = false;
    QStringList errors;

private:
    MpvWindowsHlsPlayer inner_;
};

// Serves the media fixture and a few made-up playlists; every request must
// carry the controller's headers.
class WindowsHlsMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = &loadMpvBackend();
        root_ = HlsFixture::instance().root();
        server_.setHandler([this](const TestHttpRequest& request) { return reply(request); });
        ASSERT_TRUE(server_.listen());
    }
    void TearDown() override {
        if (controller_) runTask(controller_->dispose());
        controller_.reset();
        player_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 10s));
    }

    TestHttpReply reply(const TestHttpRequest& request) {
        const QString path = QString::fromUtf8(request.path);
        if (routes_.contains(path)) return routes_.value(path);
        if (refused_ && refused_(path)) return TestHttpReply{403, "refused", "text/plain"};
        if (path.startsWith("/live/")) return live(path);
        const QString relative = path.mid(1);
        QFile file(root_ + '/' + relative);
        if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "", "text/plain"};
        TestHttpReply r{200, file.readAll(), relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t"};
        r.delayMs = delays_.value(path, 0);
        r.trickleMs = trickles_.value(path, 0);
        return r;
    }
    // A live window of three 4 s segments that slides every 4 s, without an end.
    TestHttpReply live(const QString& path) {
        if (!liveClock_.isValid()) liveClock_.start();
        if (path == "/live/index.m3u8") {
            const qint64 sequence = liveClock_.elapsed() / 4000;
            QStringList out{"#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:4",
                            QStringLiteral("#EXT-X-MEDIA-SEQUENCE:%1").arg(sequence)};
            for (qint64 i = sequence; i < sequence + 3; ++i) {
                out << "#EXTINF:4.000000," << QStringLiteral("s%1.ts").arg(i);
            }
            return TestHttpReply{200, out.join('\n').toUtf8() + '\n', "application/vnd.apple.mpegurl"};
        }
        const qint64 n = path.mid(7).chopped(3).toLongLong();  // "/live/s<n>.ts"
        QFile file(root_ + QStringLiteral("/360/seg%1.ts").arg(n % 6));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "", "text/plain"};
        return TestHttpReply{200, file.readAll(), "video/mp2t"};
    }

    QString url(const QString& relative) const { return server_.baseUrl() + '/' + relative; }
    void route(const QString& path, const QByteArray& body, const QByteArray& type = "application/vnd.apple.mpegurl") {
        routes_.insert(path, TestHttpReply{200, body, type});
    }
    QHash<QString, QString> headers() const {
        return {{"Referer", "https://site.example/watch"}, {"User-Agent", kUserAgent}};
    }

    Task<std::shared_ptr<WindowsHlsVideoController>> open(const QString& source, std::optional<Micros> start = {}) {
        WindowsHlsVideoController::OpenOptions options;
        options.createPlayer = [this] {
            auto* p = new CountingPlayer(*backend_);
            player_ = p;
            return std::shared_ptr<WindowsHlsPlayer>(p, [](WindowsHlsPlayer* x) { x->deleteLater(); });
        };
        return WindowsHlsVideoController::open(headers(), start, source, {}, options);
    }
    void openAndPlay(const QString& source, std::optional<Micros> start = {}) {
        controller_ = runTask(open(source, start), 30s);
        runTask(controller_->play(), 10s);
    }
    std::string describe() const {
        const PlayerValue v = controller_->value();
        return QStringLiteral("position %1 ms, buffering %2, stall %3, opens %4, error '%5'")
            .arg(v.position.count() / 1000)
            .arg(player_->sawBuffering)
            .arg(player_->sawStall)
            .arg(player_->opens)
            .arg(v.errorDescription.value_or(QString()))
            .toStdString();
    }
    bool positionReaches(Micros position, std::chrono::milliseconds limit = 20s) {
        return spinUntil([&] { return controller_->value().position >= position || controller_->value().hasError(); },
                         limit) &&
               !controller_->value().hasError();
    }
    void expectHeadersOnEveryRequest() {
        for (const TestHttpRequest& r : server_.requests()) {
            EXPECT_EQ(r.headers.value("referer"), "https://site.example/watch") << r.path.toStdString();
            EXPECT_EQ(QString::fromUtf8(r.headers.value("user-agent")), kUserAgent) << r.path.toStdString();
        }
    }

    mpv::MpvBackend* backend_ = nullptr;
    QString root_;
    TestHttpServer server_;
    QHash<QString, TestHttpReply> routes_;
    QHash<QString, int> delays_;
    QHash<QString, int> trickles_;
    std::function<bool(const QString&)> refused_;
    QElapsedTimer liveClock_;
    std::shared_ptr<WindowsHlsVideoController> controller_;
    CountingPlayer* player_ = nullptr;
};

TEST_F(WindowsHlsMpvTest, OpensPlaysSeeksInPlaceAndReopensForAFarSeek) {
    // A slow fifth segment keeps the cache short of the far target and clear
    // of the in-place one.
    for (const QString& path : {"/720/seg4.ts", "/360/seg4.ts"}) delays_.insert(path, 8000);
    controller_ = runTask(open(url(HlsFixture::master())), 30s);
    PlayerValue v = controller_->value();
    EXPECT_TRUE(v.isInitialized);
    EXPECT_NEAR(double(v.duration.count()) / 1e6, 24.0, 0.3);
    // The picture's size comes with the first decoded frame, which a busy
    // machine may deliver after the open.
    EXPECT_TRUE(spinUntil([&] { return controller_->value().size.width() > 1; }, 10s));
    runTask(controller_->play());
    ASSERT_TRUE(positionReaches(1s));
    ASSERT_TRUE(spinUntil([&] { return controller_->value().bufferedEnd() >= 6s; }, 20s));
    runTask(controller_->seekTo(5s));
    EXPECT_EQ(player_->seeks, 1);
    EXPECT_EQ(player_->opens, 1);
    ASSERT_TRUE(positionReaches(5500ms));
    quorvinel::test::spinFor(2800ms);  // past the landing check
    EXPECT_EQ(player_->opens, 1);

    ASSERT_LT(controller_->value().bufferedEnd(), 19s);
    runTask(controller_->seekTo(20s), 20s);
    EXPECT_EQ(player_->opens, 2);
    EXPECT_EQ(player_->seeks, 1);
    EXPECT_TRUE(positionReaches(20300ms));
    expectHeadersOnEveryRequest();
    const auto info = runTask(controller_->ensurePlaylistInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->segmentCount, 6);
}

TEST_F(WindowsHlsMpvTest, OpensAtAStartPosition) {
    controller_ = runTask(open(url(HlsFixture::variant360()), 8s), 30s);
    EXPECT_TRUE(controller_->openedAtStart());
    EXPECT_GE(controller_->value().position, 7s);
}

TEST_F(WindowsHlsMpvTest, SourcesWithoutMediaFailWithoutMetadata) {
    // A host that accepts and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> kept;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.hasPendingConnections()) kept << silent.nextPendingConnection();
    });
    route("/broken/master.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=oops\n\x01\x02garbage\n");
    const QString sources[] = {
        QStringLiteral("http://127.0.0.1:%1/episode/master.m3u8").arg(silent.serverPort()),
        url("absent/master.m3u8"),
        url("broken/master.m3u8"),
    };
    for (const QString& source : sources) {
        QElapsedTimer timer;
        timer.start();
        try {
            runTask(open(source), 30s);
            ADD_FAILURE() << "opened " << source.toStdString();
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), "Windows HLS source opened without media metadata.") << source.toStdString();
        }
        EXPECT_LT(timer.elapsed(), 18000) << source.toStdString();
    }
    expectHeadersOnEveryRequest();
}

TEST_F(WindowsHlsMpvTest, MissingOrGarbageSegmentsPlayOn) {
    for (const QString& variant : {HlsFixture::missingSegmentVariant(), HlsFixture::garbageSegmentVariant()}) {
        openAndPlay(url(variant));
        EXPECT_TRUE(positionReaches(9500ms, 25s)) << variant.toStdString();
        EXPECT_EQ(player_->opens, 1);
        runTask(controller_->dispose());
    }
}

TEST_F(WindowsHlsMpvTest, ASlowSegmentBuffersWithoutError) {
    // The third segment's 4 s come over 40 s in short gaps (no read times
    // out): however far ahead the demuxer reads, playback has to wait for it
    // before 10 s, even when it started late.
    trickles_.insert("/360/seg2.ts", 40000);
    openAndPlay(url(HlsFixture::variant360()));
    EXPECT_TRUE(positionReaches(10s, 60s)) << describe();
    EXPECT_TRUE(player_->sawStall) << describe();
    EXPECT_EQ(player_->opens, 1);
}

TEST_F(WindowsHlsMpvTest, TheAesVariantPlaysAndItsKeyRequestCarriesTheHeaders) {
    openAndPlay(url(HlsFixture::aesVariant()));
    EXPECT_TRUE(positionReaches(2s));
    bool sawKey = false;
    for (const TestHttpRequest& r : server_.requests()) sawKey |= r.path.endsWith(".key");
    EXPECT_TRUE(sawKey);
    expectHeadersOnEveryRequest();
}

TEST_F(WindowsHlsMpvTest, EveryFormOfVariantUriPlaysAndAnalyses) {
    const QString forms[] = {
        "../360/index.m3u8",
        "/360/index.m3u8",
        url("360/index.m3u8"),
        QStringLiteral("//127.0.0.1:%1/360/index.m3u8").arg(server_.port()),
    };
    for (const QString& form : forms) {
        route("/forms/master.m3u8",
              "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=700000,RESOLUTION=640x360\n" + form.toUtf8() + "\n");
        openAndPlay(url("forms/master.m3u8"));
        EXPECT_TRUE(positionReaches(1s)) << form.toStdString();
        const auto info = runTask(controller_->ensurePlaylistInfo());
        ASSERT_TRUE(info) << form.toStdString();
        EXPECT_EQ(info->segmentCount, 6);
        runTask(controller_->dispose());
    }
}

// A remote playlist must never make FFmpeg open a local file. The sentinels
// are named pipes: opening one for reading would block whoever tried, and a
// writer waiting on it sees that at once.
class Sentinel {
public:
    explicit Sentinel(const QString& path) : path_(path) {
        EXPECT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        watcher_ = std::thread([this] {
            const int fd = ::open(path_.toLocal8Bit().constData(), O_WRONLY);  // waits for a reader
            if (!released_) opened_ = true;
            if (fd >= 0) ::close(fd);
        });
    }
    ~Sentinel() {
        released_ = true;
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);  // frees the watcher
        watcher_.join();
        if (fd >= 0) ::close(fd);
    }
    bool wasOpened() const { return opened_; }
    QString url() const { return QUrl::fromLocalFile(path_).toString(); }

private:
    QString path_;
    std::thread watcher_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> released_{false};
};

TEST_F(WindowsHlsMpvTest, ARemotePlaylistNeverOpensALocalFile) {
    QTemporaryDir dir;
    Sentinel variant(dir.filePath("sentinel.m3u8"));
    Sentinel segment(dir.filePath("sentinel.ts"));
    route("/evil/master.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=700000,RESOLUTION=640x360\n" +
                                   variant.url().toUtf8() + "\n");
    route("/evil/index.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.000000,\n" + url("360/seg0.ts").toUtf8() +
                                  "\n#EXTINF:4.000000,\n" + segment.url().toUtf8() + "\n#EXTINF:4.000000,\n" +
                                  url("360/seg2.ts").toUtf8() + "\n#EXT-X-ENDLIST\n");
    try {
        runTask(open(url("evil/master.m3u8")), 30s);
        ADD_FAILURE() << "the master with a local variant opened";
    } catch (const MessageException&) {
    }
    openAndPlay(url("evil/index.m3u8"));
    spinUntil([&] { return controller_->value().position >= 9s || controller_->value().hasError(); }, 20s);
    runTask(controller_->ensurePlaylistInfo());
    EXPECT_FALSE(variant.wasOpened());
    EXPECT_FALSE(segment.wasOpened());
}

TEST_F(WindowsHlsMpvTest, ALocalPlaylistKeepsLocalSegments) {
    openAndPlay(HlsFixture::instance().path(HlsFixture::variant360()));
    EXPECT_TRUE(positionReaches(1s));
    const auto info = runTask(controller_->ensurePlaylistInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->totalDuration, 24s);
}

// A mirror that refuses every segment from 16 s on: libmpv ends the file
// as if complete, which must not count as the end of the episode.
TEST_F(WindowsHlsMpvTest, AMirrorRefusingMidStreamIsAnErrorNotTheEnd) {
    refused_ = [](const QString& path) {
        return path.startsWith("/360/seg") && path.mid(8).chopped(3).toInt() >= 4;
    };
    openAndPlay(url(HlsFixture::variant360()));
    ASSERT_TRUE(spinUntil([&] { return controller_->value().hasError(); }, 40s));
    const PlayerValue v = controller_->value();
    EXPECT_EQ(v.errorDescription,
              translateText(QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз.")));
    EXPECT_LT(v.position, 21s);
}

TEST_F(WindowsHlsMpvTest, AnEndlessLivePlaylistPlaysAndDisposesInTime) {
    openAndPlay(url("live/index.m3u8"));
    const Micros start = controller_->value().position;
    EXPECT_TRUE(positionReaches(start + 5s, 20s));
    EXPECT_FALSE(runTask(controller_->ensurePlaylistInfo()));
    const Micros duration = controller_->value().duration;
    EXPECT_TRUE(duration == Micros{0} || controller_->value().position < duration) << duration.count();
    QElapsedTimer timer;
    timer.start();
    runTask(controller_->dispose(), 5s);
    EXPECT_LT(timer.elapsed(), 3500);
}

int threadCount() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
    }
    return -1;
}

TEST_F(WindowsHlsMpvTest, FiftySwitchesLeaveNothingBehind) {
    int threadsAfterFirst = 0;
    for (int i = 0; i < 50; ++i) {
        const QString source = url(i % 2 ? HlsFixture::variant360() : HlsFixture::master());
        auto controller = runTask(open(source), 30s);
        ASSERT_TRUE(spinUntil([&] { return controller->value().size.width() > 1; }, 10s));
        runTask(controller->dispose());
        EXPECT_EQ(controller->openPlaylistClients(), 0);
        controller.reset();
        player_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(spinUntil([&] { return backend_->liveHandles() == 0; }, 10s));
        if (i == 0) threadsAfterFirst = threadCount();
    }
    EXPECT_TRUE(spinUntil([&] { return threadCount() <= threadsAfterFirst; }, 5s))
        << threadCount() << " threads, " << threadsAfterFirst << " after the first";
}

}  // namespace
}  // namespace quorvinel::test
