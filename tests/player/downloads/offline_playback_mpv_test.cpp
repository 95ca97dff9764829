// Downloaded episodes played by real libmpv players without picture or sound
// output (vo=null, ao=null), from ffmpeg-made stand-ins of downloads whose
// segments end ".bin": each to its end, as the watch tab opens them.
#include "player/downloads/headless_offline_players.h"
#include "player/downloads/offline_episode_opener.h"
#include "player/downloads/offline_playlist_checks.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/platform/platform_video_controller.h"

#include "support/hls_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using player::EpisodeVideoController;
using test::HlsFixture;
using test::runTask;
using test::spinUntil;

class OfflinePlaybackMpvTest : public ::testing::Test {
protected:
    void SetUp() override { backend_ = &player::hls::loadMpvBackend(); }
    void TearDown() override {
        if (controller_) runTask(controller_->dispose());
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 10s));
    }

    // A copy of a fixture episode in a download folder of its own.
    QString download(const QString& fixturePlaylist) {
        const QDir source(QFileInfo(HlsFixture::instance().path(fixturePlaylist)).absolutePath());
        const QString folder = dir_.path() + "/episode_download_cache/title_7/episode_3";
        QDir().mkpath(folder);
        for (const QString& name : source.entryList(QDir::Files)) {
            EXPECT_TRUE(QFile::copy(source.filePath(name), folder + '/' + name)) << name.toStdString();
        }
        return folder + '/' + QFileInfo(fixturePlaylist).fileName();
    }

    OfflinePlayers countingServers(const HeadlessOfflinePlayers& headless) {
        OfflinePlayers players = headless.players();
        players.startServer = [this](const QString& playlist) -> std::optional<OfflinePlaybackSource> {
            std::optional<OfflinePlaybackSource> started = LocalHlsServer::start(playlist);
            if (!started) return started;
            ++serversStarted_;
            const std::function<void()> stop = started->stop;
            started->stop = [this, stop] {
                ++serversStopped_;
                stop();
            };
            return started;
        };
        return players;
    }

    std::shared_ptr<EpisodeVideoController> open(OfflineEpisodeOpener& opener, const QString& path) {
        controller_ = runTask(opener._openOfflineController(path, std::nullopt, [] { return true; }), 60s);
        return controller_;
    }

    // Plays at four times the speed until the watch tab's end rule holds.
    void playToEnd() {
        runTask(controller_->setPlaybackSpeed(4));
        runTask(controller_->play());
        ASSERT_TRUE(spinUntil([this] { return showsEpisodeEnd(controller_->value()) || controller_->value().hasError(); },
                              60s))
            << "position " << controller_->value().position.count();
        EXPECT_FALSE(controller_->value().hasError()) << controller_->value().errorDescription->toStdString();
        EXPECT_TRUE(showsEpisodeEnd(controller_->value()));
    }

    mpv::MpvBackend* backend_ = nullptr;
    QTemporaryDir dir_;
    std::shared_ptr<EpisodeVideoController> controller_;
    int serversStarted_ = 0;
    int serversStopped_ = 0;
};

TEST_F(OfflinePlaybackMpvTest, AFragmentedMp4EpisodeWithBinSegmentsPlaysThroughTheLocalServerToItsEnd) {
    const QString path = download(HlsFixture::greenFmp4BinEpisode());
    ASSERT_TRUE(isFragmentedMp4Playlist(path));
    HeadlessOfflinePlayers headless;
    OfflineEpisodeOpener opener(countingServers(headless));
    open(opener, path);
    ASSERT_TRUE(dynamic_cast<player::hls::WindowsHlsVideoController*>(controller_.get()));
    EXPECT_EQ(serversStarted_, 1);
    EXPECT_NEAR(double(controller_->value().duration.count()) / 1e6, 12, 0.5);
    EXPECT_FALSE(isDamagedOfflinePlaylist(path, controller_->value().duration));
    EXPECT_FALSE(isWindowsShortFragment(path, controller_->value().duration));
    playToEnd();
    EXPECT_EQ(serversStopped_, 0);
    runTask(controller_->dispose());
    EXPECT_TRUE(spinUntil([this] { return serversStopped_ >= 1; }, 5s)) << "disposing stops the server";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath() + "/offline_playback.m3u8"));
}

TEST_F(OfflinePlaybackMpvTest, AnOpenSupersededWhileTheServerRunsReleasesItsControllerAndServer) {
    const QString path = download(HlsFixture::greenFmp4BinEpisode());
    HeadlessOfflinePlayers headless;
    OfflinePlayers players = countingServers(headless);
    bool current = true;
    const auto start = players.startServer;
    players.startServer = [start, &current](const QString& playlist) {
        current = false;  // a second episode was chosen meanwhile
        return start(playlist);
    };
    OfflineEpisodeOpener opener(players);
    try {
        runTask(opener._openOfflineController(path, std::nullopt, [&current] { return current; }), 60s);
        ADD_FAILURE() << "a stale open succeeded";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), "stale_player_initialization");
    }
    EXPECT_EQ(serversStarted_, 1);
    EXPECT_TRUE(spinUntil([this] { return serversStopped_ >= 1; }, 5s));
}

TEST_F(OfflinePlaybackMpvTest, AnEncryptedTsEpisodeWithAKeyAndBinSegmentsPlaysThroughThePreparedPlaylistToItsEnd) {
    const QString path = download(HlsFixture::aesTsBinEpisode());
    ASSERT_FALSE(isFragmentedMp4Playlist(path));
    const QString prepared = prepareOfflinePlaylist(path);
    ASSERT_TRUE(prepared.endsWith("/offline_playback.m3u8"));
    QFile text(prepared);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray body = text.readAll();
    EXPECT_TRUE(body.contains("URI=\"file://")) << body.constData();
    EXPECT_TRUE(body.contains("episode.key")) << body.constData();

    HeadlessOfflinePlayers headless;
    OfflineEpisodeOpener opener(countingServers(headless));
    open(opener, prepared);
    ASSERT_TRUE(dynamic_cast<player::PlatformVideoController*>(controller_.get()));
    EXPECT_TRUE(controller_->isHlsStream());
    EXPECT_EQ(serversStarted_, 0);
    EXPECT_NEAR(double(controller_->value().duration.count()) / 1e6, 12, 0.5);
    EXPECT_FALSE(isDamagedOfflinePlaylist(path, controller_->value().duration));
    playToEnd();
}

TEST_F(OfflinePlaybackMpvTest, ASingleMediaFilePlaysAsAFileToItsEnd) {
    const QString path = download(HlsFixture::mp4());
    EXPECT_EQ(prepareOfflinePlaylist(path), path) << "nothing is prepared for a media file";
    HeadlessOfflinePlayers headless;
    OfflineEpisodeOpener opener(countingServers(headless));
    open(opener, path);
    ASSERT_TRUE(dynamic_cast<player::PlatformVideoController*>(controller_.get()));
    EXPECT_FALSE(controller_->isHlsStream());
    EXPECT_EQ(serversStarted_, 0);
    EXPECT_FALSE(isDamagedOfflinePlaylist(path, controller_->value().duration));
    EXPECT_FALSE(isWindowsShortFragment(path, controller_->value().duration));
    playToEnd();
}

TEST_F(OfflinePlaybackMpvTest, OfflinePlaybackShowsTheGreenFrameOfTheFragmentedEpisode) {
    const QString path = download(HlsFixture::greenFmp4BinEpisode());
    HeadlessOfflinePlayers headless;
    OfflineEpisodeOpener opener(headless.players());
    open(opener, path);
    runTask(controller_->play());
    ASSERT_TRUE(spinUntil([this] { return controller_->value().position > 500ms; }, 30s));
    const QString shot = dir_.path() + "/offline-playback.png";
    runTask(headless.saveFrame(shot), 20s);
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_LT(centre.red(), 40);
    EXPECT_GT(centre.green(), 215);
    EXPECT_LT(centre.blue(), 40);
    const QByteArray shotDir = qgetenv("QUORVINEL_SHOT_DIR");
    if (!shotDir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shotDir));
        const QString target = QString::fromLocal8Bit(shotDir) + "/offline-playback.png";
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(shot, target));
    }
}

// The developer tool's "play" command on a download.
class OfflineDownloadsPlayToolTest : public OfflinePlaybackMpvTest {
protected:
    struct Run {
        int status = -1;
        QString output;
    };
    Run play(const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // libmpv's log
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("XDG_DATA_HOME", dir_.path() + "/data");
        env.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUORVINEL_OFFLINE_DOWNLOADS_TOOL), QStringList{"play"} + args);
        EXPECT_TRUE(spinUntil([&] { return process.state() == QProcess::NotRunning; }, 90s));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput())};
    }
};

TEST_F(OfflineDownloadsPlayToolTest, PlaysAnEncryptedDownloadToItsEndAndSavesAFrame) {
    const QString path = download(HlsFixture::aesTsBinEpisode());
    const QString shot = dir_.path() + "/frame.png";
    const Run run = play({path, "--shot", shot});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << run.output.toStdString();
    const QStringList durations = lines.filter(QRegularExpression("^duration="));
    ASSERT_EQ(durations.size(), 1) << run.output.toStdString();
    EXPECT_NEAR(durations[0].mid(9).toDouble(), 12, 0.5);
    EXPECT_EQ(lines.last(), "ended") << run.output.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).absolutePath() + "/offline_playback.m3u8"));
}

TEST_F(OfflineDownloadsPlayToolTest, AMissingDownloadFails) {
    const Run run = play({dir_.path() + "/gone.mp4"});
    EXPECT_EQ(run.status, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.startsWith("failed: ")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("duration=")) << run.output.toStdString();
}

}  // namespace
}  // namespace quorvinel
