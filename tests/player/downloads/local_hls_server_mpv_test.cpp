// libmpv plays an ffmpeg-made fragmented-MP4 episode through the server.
#include "player/downloads/local_hls_server.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <mpv/client.h>

#include <clocale>
#include <string>

namespace quorvinel {
namespace {

// A two-second episode: an init segment and two one-second media segments.
bool makeEpisode(const QString& folder, QString& error) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        error = "ffmpeg is missing (scripts/deps.sh installs it)";
        return false;
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                           "testsrc=duration=2:size=160x90:rate=25", "-f", "lavfi", "-i",
                           "sine=frequency=440:duration=2", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                           "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "64k", "-f", "hls", "-hls_time", "1",
                           "-hls_playlist_type", "vod", "-hls_segment_type", "fmp4", "-hls_fmp4_init_filename",
                           "init.mp4", "-hls_segment_filename", "seg_%03d.m4s", "episode.m3u8"});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

struct MpvHandle {
    mpv_handle* handle = nullptr;
    ~MpvHandle() {
        if (handle) mpv_terminate_destroy(handle);
    }
};

TEST(LocalHlsServerMpvTest, PlaysAnFfmpegMadeFmp4EpisodeToItsEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(makeEpisode(dir.path(), error)) << error.toStdString();

    LocalHlsServer server;
    ASSERT_TRUE(server.listen(dir.path() + "/episode.m3u8"));
    int connections = 0;
    QObject watcher;  // disconnects before `connections` goes
    QObject::connect(&server, &LocalHlsServer::connectionCountChanged, &watcher, [&connections](int count) {
        connections = std::max(connections, count);
    });

    // libmpv reads numbers with the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    MpvHandle mpv{mpv_create()};
    ASSERT_TRUE(mpv.handle);
    // No window and no sound device in a test.
    mpv_set_option_string(mpv.handle, "vo", "null");
    mpv_set_option_string(mpv.handle, "ao", "null");
    // Decode as fast as possible: the test waits for the end, not for real time.
    mpv_set_option_string(mpv.handle, "untimed", "yes");
    // Stay at the end instead of unloading, so the position can be read there.
    mpv_set_option_string(mpv.handle, "keep-open", "yes");
    // Debian 12's libavformat refuses HLS segments with names it does not
    // expect; in exchange nothing but network protocols may be opened.
    mpv_set_option_string(mpv.handle, "demuxer-lavf-o",
                          "allowed_extensions=ALL,allowed_segment_extensions=ALL,extension_picky=0,"
                          "protocol_whitelist=[http,https,tls,tcp,crypto,data]");
    ASSERT_EQ(mpv_initialize(mpv.handle), 0);
    mpv_request_log_messages(mpv.handle, "error");
    mpv_observe_property(mpv.handle, 0, "eof-reached", MPV_FORMAT_FLAG);

    const std::string url = server.playbackUrl().toStdString();
    const char* command[] = {"loadfile", url.c_str(), nullptr};
    ASSERT_EQ(mpv_command(mpv.handle, command), 0);

    bool loaded = false;
    bool atEnd = false;
    bool ended = false;
    std::string log;
    const bool finished = test::spinUntil(
        [&] {
            for (mpv_event* event = mpv_wait_event(mpv.handle, 0); event->event_id != MPV_EVENT_NONE;
                 event = mpv_wait_event(mpv.handle, 0)) {
                if (event->event_id == MPV_EVENT_FILE_LOADED) loaded = true;
                if (event->event_id == MPV_EVENT_END_FILE) ended = true;
                if (event->event_id == MPV_EVENT_LOG_MESSAGE) {
                    const auto* message = static_cast<mpv_event_log_message*>(event->data);
                    log += std::string(message->prefix) + ": " + message->text;
                }
                if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
                    const auto* property = static_cast<mpv_event_property*>(event->data);
                    if (property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data)) atEnd = true;
                }
            }
            return atEnd || ended;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(finished) << log;
    EXPECT_TRUE(loaded) << log;
    EXPECT_TRUE(atEnd) << "playback stopped before the end: " << log;

    double duration = 0;
    double position = 0;
    EXPECT_EQ(mpv_get_property(mpv.handle, "duration", MPV_FORMAT_DOUBLE, &duration), 0);
    EXPECT_EQ(mpv_get_property(mpv.handle, "time-pos", MPV_FORMAT_DOUBLE, &position), 0);
    EXPECT_NEAR(duration, 2.0, 0.2);
    EXPECT_GE(position, duration - 0.15) << log;
    EXPECT_TRUE(log.empty()) << log;
    EXPECT_GE(connections, 1);
}

}  // namespace
}  // namespace quorvinel
