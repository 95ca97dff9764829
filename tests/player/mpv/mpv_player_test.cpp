#include "player/mpv/mpv_module_loader.h"
#include "player/mpv/mpv_player.h"

#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <cmath>

using namespace std::chrono_literals;
using quorvinel::mpv::MpvBackend;
using quorvinel::mpv::MpvError;
using quorvinel::mpv::MpvModuleLoader;
using quorvinel::mpv::MpvPlayer;
using quorvinel::Task;
using quorvinel::test::HlsFixture;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;
using quorvinel::test::TestHttpReply;
using quorvinel::test::TestHttpServer;

namespace {

const QList<std::pair<QString, QString>> kHeadless = {{"vo", "null"}, {"ao", "null"}};

// Serves the media fixture; unknown paths answer 404.
class MpvPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = MpvModuleLoader::instance().load();
        ASSERT_NE(backend_, nullptr) << MpvModuleLoader::instance().error().toStdString();
        const QString root = HlsFixture::instance().root();
        server_.setHandler([root](const quorvinel::test::TestHttpRequest& request) {
            const QString relative = QString::fromUtf8(request.path).mid(1);
            QFile file(root + '/' + relative);
            if (relative.contains("..") || !file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "", "text/plain"};
            const QByteArray type = relative.endsWith(".m3u8") ? "application/vnd.apple.mpegurl" : "video/mp2t";
            return TestHttpReply{200, file.readAll(), type};
        });
        ASSERT_TRUE(server_.listen());
    }
    void TearDown() override {
        // Every handle is gone once its worker has destroyed it.
        EXPECT_TRUE(spinUntil([this] { return backend_ && backend_->liveHandles() == 0; }, 5s));
        EXPECT_EQ(backend_->liveRenderContexts(), 0);
    }
    QString url(const QString& relative) const { return server_.baseUrl() + '/' + relative; }

    MpvBackend* backend_ = nullptr;
    TestHttpServer server_;
};

}  // namespace

TEST_F(MpvPlayerTest, PlaysTheFixtureSeeksAndRoundTripsVolumeAndSpeed) {
    MpvPlayer player(*backend_, kHeadless);
    double duration = 0, position = -1, volume = -1, speed = -1;
    QSize size;
    QObject::connect(&player, &MpvPlayer::durationChanged, [&](double s) { duration = s; });
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    QObject::connect(&player, &MpvPlayer::videoSizeChanged, [&](QSize s) { size = s; });
    QObject::connect(&player, &MpvPlayer::volumeChanged, [&](double v) { volume = v; });
    QObject::connect(&player, &MpvPlayer::speedChanged, [&](double v) { speed = v; });

    runTask(player.loadFile(url(HlsFixture::variant720())));
    ASSERT_TRUE(spinUntil([&] { return duration > 0 && size.isValid(); }));
    EXPECT_NEAR(duration, 24.0, 0.2);
    EXPECT_EQ(size, QSize(1280, 720));

    runTask(player.setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return position > 0.5; }));
    const double before = position;
    ASSERT_TRUE(spinUntil([&] { return position > before + 0.2; }));

    runTask(player.seek(12s));
    ASSERT_TRUE(spinUntil([&] { return position >= 12.0 && position < 14.0; }));

    runTask(player.setVolume(35));
    runTask(player.setSpeed(1.5));
    EXPECT_TRUE(spinUntil([&] { return volume == 35 && speed == 1.5; }));
}

namespace {

// The threads of this process by name.
QHash<QString, int> threadsByName() {
    QHash<QString, int> names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) ++names[QString::fromUtf8(comm.readAll().trimmed())];
    }
    return names;
}
int total(const QHash<QString, int>& names) {
    int sum = 0;
    for (const int n : names) sum += n;
    return sum;
}

}  // namespace

// Every file's threads end up with malloc arenas of their own, so a player
// playing a file runs few of them: a handful of decoder threads and no
// script threads.
TEST_F(MpvPlayerTest, APlayingFileRunsFewThreadsAndNoScripts) {
    const QHash<QString, int> before = threadsByName();
    MpvPlayer player(*backend_, kHeadless);
    double position = -1;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    runTask(player.loadFile(url(HlsFixture::variant720())));
    runTask(player.setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return position > 1.0; }));
    const QHash<QString, int> playing = threadsByName();
    EXPECT_EQ(playing.value(QStringLiteral("mpv/lua script")), 0);
    // The core, demuxer, output and worker threads, the decoder's and a few of FFmpeg's.
    EXPECT_LE(total(playing) - total(before), 12) << [&] {
        std::string text;
        for (auto it = playing.begin(); it != playing.end(); ++it)
            text += it.key().toStdString() + " " + std::to_string(it.value()) + "; ";
        return text;
    }();
}

namespace {

// The app's log lines while it lives (the players log mpv's error lines).
class LogLines {
public:
    LogLines() {
        current_ = this;
        previous_ = qInstallMessageHandler(&LogLines::take);
    }
    ~LogLines() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines() const {
        const QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (LogLines* self = current_) {
            const QMutexLocker lock(&self->mutex_);
            self->lines_.append(text);
        }
        if (previous_) previous_(type, context, text);
    }
    static inline LogLines* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

}  // namespace

// A file's start tries the audio outputs one after the other on libmpv's
// core thread, and every command sent meanwhile waits. SDL's output only
// wraps the ones tried before it, so it cannot play where they failed, yet it
// cost the most: a player never tries it. (Where a sound server runs, the
// first output answers and nothing further is tried.)
TEST_F(MpvPlayerTest, AFileStartNeverTriesSdlsAudioOutput) {
    const LogLines log;
    // The audio outputs the module chooses: no ao override.
    MpvPlayer player(*backend_, {{"vo", "null"}});
    double position = -1;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    runTask(player.setVolume(0));
    runTask(player.loadFile(url(HlsFixture::variant360())));
    runTask(player.setPaused(false));
    // Playing on: the audio output has been opened, or given up on.
    ASSERT_TRUE(spinUntil([&] { return position > 1.0; }));
    player.dispose();
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QLatin1String("ao/sdl")) || line.contains(QLatin1String("driver 'sdl'")))
            << line.toStdString();
    }
}

TEST_F(MpvPlayerTest, StartPositionAndHeadersGoWithTheFile) {
    MpvPlayer player(*backend_, kHeadless);
    double position = -1;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    runTask(player.loadFile(url(HlsFixture::variant360()), 8s, {{"X-Fixture", "yes"}}));
    ASSERT_TRUE(spinUntil([&] { return position >= 7.9; }));
    EXPECT_LT(position, 10.0);
    bool sawHeader = false;
    for (const auto& request : server_.requests()) sawHeader |= request.headers.value("x-fixture") == "yes";
    EXPECT_TRUE(sawHeader);
}

TEST_F(MpvPlayerTest, BadSourcesEndInAFileErrorWithMpvsText) {
    const QStringList sources = {url("absent/index.m3u8"), QStringLiteral("http://127.0.0.1:1/none.m3u8"),
                                 url("bars.mp4.txt"), QStringLiteral("nosuchscheme://x/y.m3u8")};
    // A non-media body answered with 200.
    server_.route("/bars.mp4.txt", TestHttpReply{200, "<html>not media</html>", "text/html"});
    for (const QString& source : sources) {
        MpvPlayer player(*backend_, kHeadless);
        QString error;
        QObject::connect(&player, &MpvPlayer::fileError, [&](const QString& text) { error = text; });
        try {
            runTask(player.loadFile(source));
        } catch (const MpvError& e) {
            error = e.text();  // mpv may refuse the command itself
        }
        EXPECT_TRUE(spinUntil([&] { return !error.isEmpty(); })) << source.toStdString();
    }
}

TEST_F(MpvPlayerTest, DisposeWithACommandInFlightAndTwice) {
    auto player = std::make_unique<MpvPlayer>(*backend_, kHeadless);
    auto load = player->loadFile(url(HlsFixture::variant720()));
    auto pause = player->setPaused(false);
    player->dispose();
    player->dispose();
    EXPECT_THROW(runTask(pause), MpvError);
    EXPECT_THROW(runTask(player->seek(1s)), MpvError);
    player.reset();
    quorvinel::test::spinFor(50ms);  // let a posted drain find nobody
    EXPECT_THROW(runTask(load), MpvError);
}

// FFmpeg skips a segment that answers 404 and plays on; its error line is no
// file error.
TEST_F(MpvPlayerTest, AMissingSegmentIsSkippedNotAnError) {
    MpvPlayer player(*backend_, kHeadless);
    double position = -1;
    QString error;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    QObject::connect(&player, &MpvPlayer::fileError, [&](const QString& text) { error = text; });
    runTask(player.loadFile(url(HlsFixture::missingSegmentVariant()), 2s));
    runTask(player.setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return position >= 9.0 || !error.isEmpty(); }, 20s));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A listener may dispose the player from inside a notification.
TEST_F(MpvPlayerTest, DisposeFromASignalHandler) {
    MpvPlayer player(*backend_, kHeadless);
    QObject::connect(&player, &MpvPlayer::durationChanged, [&](double s) {
        if (s > 0) player.dispose();
    });
    runTask(player.loadFile(url(HlsFixture::variant360())));
    EXPECT_TRUE(spinUntil([&] { return player.isDisposed(); }));
}

// http-header-fields is a list option: a comma inside a value must not split
// the header in two.
TEST_F(MpvPlayerTest, HeaderValuesWithCommasArriveWhole) {
    MpvPlayer player(*backend_, kHeadless);
    double duration = 0;
    QObject::connect(&player, &MpvPlayer::durationChanged, [&](double s) { duration = s; });
    const QHash<QString, QString> headers = {{"X-List", "a, b,c"}, {"Referer", "http://127.0.0.1/?q=1,2"}};
    runTask(player.loadFile(url(HlsFixture::variant360()), {}, headers));
    ASSERT_TRUE(spinUntil([&] { return duration > 0; }));
    ASSERT_FALSE(server_.requests().isEmpty());
    for (const auto& request : server_.requests()) {
        EXPECT_EQ(request.headers.value("x-list"), "a, b,c") << request.path.constData();
        EXPECT_EQ(request.headers.value("referer"), "http://127.0.0.1/?q=1,2");
        EXPECT_FALSE(request.headers.contains(" b"));
    }
}

// Offscreen there is no OpenGL shared with Qt Quick: a player that needs its
// video output is refused, made at once or started later, and its handle
// does not linger (TearDown).
TEST_F(MpvPlayerTest, AVideoOutputNeedsOpenGLSharedWithQtQuick) {
    try {
        MpvPlayer player(*backend_, true, kHeadless);
        ADD_FAILURE() << "made without a shared OpenGL context";
    } catch (const MpvError& e) {
        EXPECT_TRUE(e.text().contains("OpenGL")) << e.text().toStdString();
    }
    MpvPlayer later;
    try {
        runTask(later.start(*backend_, true, kHeadless));
        ADD_FAILURE() << "started without a shared OpenGL context";
    } catch (const MpvError& e) {
        EXPECT_TRUE(e.text().contains("OpenGL")) << e.text().toStdString();
    }
}

// start() hands libmpv's start to another thread: it returns before the
// handle exists, commands fail until it is in use, and then it plays with
// the listeners connected before.
TEST_F(MpvPlayerTest, AStartedPlayerIsMadeAfterTheCallAndPlaysOnceInUse) {
    MpvPlayer player;
    double duration = 0;
    QObject::connect(&player, &MpvPlayer::durationChanged, [&](double s) { duration = s; });
    Task<void> started = player.start(*backend_, false, kHeadless);
    EXPECT_FALSE(started.isReady()) << "made within the call";
    EXPECT_THROW(runTask(player.setPaused(false)), MpvError);
    runTask(started);
    runTask(player.loadFile(url(HlsFixture::variant360())));
    EXPECT_TRUE(spinUntil([&] { return duration > 0; }));
    EXPECT_THROW(runTask(player.start(*backend_, false, kHeadless)), MpvError) << "started twice";
}

// A player disposed or deleted while its handle is made fails its start, and
// the handle made meanwhile is destroyed (TearDown counts them).
TEST_F(MpvPlayerTest, APlayerGoneWhileItStartsLeavesNoHandle) {
    for (const bool deleted : {false, true}) {
        auto player = std::make_unique<MpvPlayer>();
        Task<void> started = player->start(*backend_, false, kHeadless);
        if (deleted) player.reset();
        else player->dispose();
        EXPECT_THROW(runTask(started), MpvError) << (deleted ? "deleted" : "disposed");
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 5s))
            << (deleted ? "deleted" : "disposed");
    }
}

// Through the media fixture server on another loopback host that insists on
// the exact media headers: mpv sends the given User-Agent in place of its own,
// and FFmpeg keeps connections alive across the segments.
TEST_F(MpvPlayerTest, PlaysFromAMirrorHostThatChecksTheMediaHeaders) {
    quorvinel::test::MediaFixtureServer media;
    ASSERT_TRUE(media.listen());
    const QByteArray agent = "Mozilla/5.0 (Linux; Android 14; Test) Mobile Safari/537.36";
    const QByteArray origin = media.origin(2).toUtf8();
    media.requireHeaders({{"User-Agent", agent}, {"Origin", origin}, {"Referer", origin + '/'}});
    const QHash<QString, QString> headers = {
        {"User-Agent", agent}, {"Origin", origin}, {"Referer", origin + '/'}};

    MpvPlayer player(*backend_, kHeadless);
    double position = 0;
    QString error;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    QObject::connect(&player, &MpvPlayer::fileError, [&](const QString& text) { error = text; });
    runTask(player.loadFile(media.url(HlsFixture::variant360(), 2), {}, headers));
    runTask(player.setPaused(false));
    ASSERT_TRUE(spinUntil([&] { return position > 4.5 || !error.isEmpty(); }, 20s));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    int segments = 0;
    for (const auto& request : media.requests()) {
        EXPECT_EQ(request.host, 2);
        EXPECT_EQ(request.status / 100, 2) << request.path.constData() << " " << request.headers.value("user-agent").constData();
        segments += request.path.endsWith(".ts") ? 1 : 0;
    }
    EXPECT_GE(segments, 2);
    EXPECT_LT(media.connectionCount(), media.requests().size());

    // Without them the host answers 403 and the file ends in an error.
    MpvPlayer bare(*backend_, kHeadless);
    QString refused;
    QObject::connect(&bare, &MpvPlayer::fileError, [&](const QString& text) { refused = text; });
    try {
        runTask(bare.loadFile(media.url(HlsFixture::variant360(), 2)));
    } catch (const MpvError& e) {
        refused = e.text();
    }
    EXPECT_TRUE(spinUntil([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(media.requests().last().status, 403);
}

// The fixture's live playlist plays, fetched again as it slides.
TEST_F(MpvPlayerTest, PlaysTheEndlessLivePlaylist) {
    quorvinel::test::MediaFixtureServer media;
    ASSERT_TRUE(media.listen());
    MpvPlayer player(*backend_, kHeadless);
    double position = 0;
    QString error;
    QObject::connect(&player, &MpvPlayer::timePosChanged, [&](double s) { position = s; });
    QObject::connect(&player, &MpvPlayer::fileError, [&](const QString& text) { error = text; });
    runTask(player.loadFile(media.url(quorvinel::test::MediaFixtureServer::livePlaylist())));
    runTask(player.setPaused(false));
    // Past a segment boundary, with the playlist fetched again on the way.
    ASSERT_TRUE(spinUntil([&] { return position > 5.0 || !error.isEmpty(); }, 30s)) << position;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_GE(media.requestCount("/live/index.m3u8"), 2);
}
