#include "support/hls_fixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>

#include <memory>
#include <mutex>
#include <stdexcept>

#ifndef QUORVINEL_MEDIA_FIXTURE_DIR
#error "QUORVINEL_MEDIA_FIXTURE_DIR must name the fixture's folder in the build tree"
#endif

namespace quorvinel::test {

namespace {

// Raise when the media change, so a stale cache is not reused.
constexpr char kVersion[] = "v4";

void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void ffmpeg(const QString& workDir, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + args);
    if (!process.waitForStarted()) fail(QStringLiteral("ffmpeg did not start: ") + process.errorString());
    process.waitForFinished(300000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        fail(QStringLiteral("ffmpeg %1 failed: %2").arg(args.join(' '), QString::fromUtf8(process.readAll())));
    }
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        fail(QStringLiteral("cannot write ") + path);
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    return file.readAll();
}

// One HLS VOD of the moving test picture with a tone, in `folder`.
void encodeVariant(const QString& root, const QString& folder, int width, int height, int kbps,
                   const QStringList& extra = {}) {
    QDir(root).mkpath(folder);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    ffmpeg(root, QStringList{"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=25:duration=24",
                             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=24",
                             "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                             "-b:v", QString::number(kbps) + "k", "-g", "50", "-keyint_min", "50",
                             "-sc_threshold", "0", "-c:a", "aac", "-b:a", "64k", "-shortest"} +
                     extra +
                     QStringList{"-f", "hls", "-hls_time", "4", "-hls_playlist_type", "vod",
                                 "-hls_segment_filename", folder + "/seg%d.ts", folder + "/index.m3u8"});
}

// A copy of the 360p variant in `folder`, for the spoiled variants.
void copyVariant(const QString& root, const QString& folder) {
    QDir(root).mkpath(folder);
    const QDir source(root + "/360");
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), root + '/' + folder + '/' + name)) fail("cannot copy " + name);
    }
}

void build(const QString& root) {
    encodeVariant(root, "720", 1280, 720, 2000);
    encodeVariant(root, "360", 640, 360, 600);
    writeFile(root + "/master.m3u8",
              "#EXTM3U\n#EXT-X-VERSION:3\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=2200000,RESOLUTION=1280x720,CODECS=\"avc1.42c01f,mp4a.40.2\"\n"
              "720/index.m3u8\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=700000,RESOLUTION=640x360,CODECS=\"avc1.42c01e,mp4a.40.2\"\n"
              "360/index.m3u8\n");

    // AES-128: the key beside the playlist, named by a relative URI.
    QDir(root).mkpath("aes");
    QByteArray key(16, '\0');
    for (char& byte : key) byte = char(QRandomGenerator::global()->bounded(256));
    writeFile(root + "/aes/enc.key", key);
    writeFile(root + "/aes.keyinfo", "enc.key\n" + (root + "/aes/enc.key").toUtf8() + "\n");
    encodeVariant(root, "aes", 640, 360, 600, {"-hls_key_info_file", root + "/aes.keyinfo"});

    // Fragmented MP4: an init section named by #EXT-X-MAP, then .m4s parts.
    QDir(root).mkpath("fmp4");
    ffmpeg(root, QStringList{"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=24", "-f", "lavfi", "-i",
                             "sine=frequency=550:sample_rate=44100:duration=24", "-c:v", "libx264", "-preset",
                             "ultrafast", "-pix_fmt", "yuv420p", "-g", "50", "-keyint_min", "50", "-sc_threshold", "0",
                             "-c:a", "aac", "-b:a", "64k", "-shortest", "-f", "hls", "-hls_time", "4",
                             "-hls_playlist_type", "vod", "-hls_segment_type", "fmp4", "-hls_fmp4_init_filename",
                             "init.mp4", "-hls_segment_filename", "fmp4/seg%d.m4s", "fmp4/index.m3u8"});

    // Downloaded-episode stand-ins with ".bin" segments.
    QDir(root).mkpath("offline-fmp4");
    ffmpeg(root, QStringList{"-f", "lavfi", "-i", "color=c=0x00FF00:s=320x240:r=25:d=12", "-c:v", "libx264",
                             "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "50", "-keyint_min", "50",
                             "-sc_threshold", "0", "-f", "hls", "-hls_time", "2", "-hls_playlist_type", "vod",
                             "-hls_segment_type", "fmp4", "-hls_fmp4_init_filename", "init.mp4",
                             "-hls_segment_filename", "offline-fmp4/seg%d.bin", "offline-fmp4/index.m3u8"});
    QDir(root).mkpath("offline-aes");
    writeFile(root + "/offline-aes/episode.key", key);
    writeFile(root + "/offline.keyinfo", "episode.key\n" + (root + "/offline-aes/episode.key").toUtf8() + "\n");
    ffmpeg(root, QStringList{"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=12", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100:duration=12", "-c:v", "libx264", "-preset",
                             "ultrafast", "-pix_fmt", "yuv420p", "-g", "50", "-keyint_min", "50", "-sc_threshold", "0",
                             "-c:a", "aac", "-b:a", "64k", "-shortest", "-f", "hls", "-hls_time", "2",
                             "-hls_playlist_type", "vod", "-hls_key_info_file", root + "/offline.keyinfo",
                             "-hls_segment_filename", "offline-aes/seg%d.bin", "offline-aes/index.m3u8"});
    QFile::remove(root + "/offline.keyinfo");

    copyVariant(root, "garbage");
    // Fixed noise without zero bytes: free noise now and then held an H.263
    // start code, and ffprobe read the segment as a video stream. Without
    // "00 00" no start-code format (H.263, H.264, MPEG) can begin in it.
    QByteArray garbage(188 * 400, '\0');
    QRandomGenerator noise(188);
    for (char& byte : garbage) byte = char(noise.bounded(1, 256));
    writeFile(root + "/garbage/" + HlsFixture::spoiledSegment(), garbage);
    copyVariant(root, "missing");
    QFile::remove(root + "/missing/" + HlsFixture::spoiledSegment());

    ffmpeg(root, {"-f", "lavfi", "-i",
                  "color=c=red:s=640x720:r=25:d=8[a];color=c=blue:s=640x720:r=25:d=8[b];[a][b]hstack[out0]",
                  "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25",
                  "-movflags", "+faststart", "bars.mp4"});
    ffmpeg(root, {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=8", "-f", "lavfi", "-i",
                  "sine=frequency=660:sample_rate=44100:duration=8", "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-movflags", "+faststart", "clip.mp4"});
    (void)readFile(root + "/720/index.m3u8");
}

// A long, light stream for runs that play in real time for minutes: 3 min
// of the moving picture with a tone at 320x180, 15 fps, in 6 s segments.
void buildLong(const QString& root) {
    ffmpeg(root, QStringList{"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=15:duration=180", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100:duration=180", "-c:v", "libx264", "-preset",
                             "ultrafast", "-pix_fmt", "yuv420p", "-b:v", "200k", "-g", "30", "-keyint_min", "30",
                             "-sc_threshold", "0", "-c:a", "aac", "-b:a", "48k", "-shortest", "-f", "hls",
                             "-hls_time", "6", "-hls_playlist_type", "vod", "-hls_segment_filename", "seg%d.ts",
                             "index.m3u8"});
}

// The media of `name` in the build tree, made by `make` when missing.
QString makeFixture(const QString& name, void (*make)(const QString&)) {
    const QString base = QStringLiteral(QUORVINEL_MEDIA_FIXTURE_DIR);
    const QString root = base + '/' + name;
    const QString marker = root + "/complete";
    if (QFile::exists(marker)) return root;
    QDir().mkpath(base);
    // Test processes run in parallel: one makes the media, the others wait.
    QLockFile lock(base + "/make.lock");
    lock.setStaleLockTime(0);
    if (!lock.lock()) fail("cannot lock the media fixture");
    if (QFile::exists(marker)) return root;
    const QString scratch = root + ".part";
    QDir(scratch).removeRecursively();
    QDir(root).removeRecursively();
    QDir().mkpath(scratch);
    make(scratch);
    QFile::remove(scratch + "/aes.keyinfo");
    writeFile(scratch + "/complete", name.toUtf8());
    if (!QDir().rename(scratch, root)) fail("cannot move the media fixture into place");
    return root;
}

}  // namespace

const HlsFixture& HlsFixture::instance() {
    static std::once_flag once;
    static std::unique_ptr<HlsFixture> fixture;
    std::call_once(once, [] { fixture.reset(new HlsFixture(makeFixture(kVersion, build))); });
    return *fixture;
}

const HlsFixture& HlsFixture::longStream() {
    static std::once_flag once;
    static std::unique_ptr<HlsFixture> fixture;
    std::call_once(once, [] { fixture.reset(new HlsFixture(makeFixture(QStringLiteral("long-v1"), buildLong))); });
    return *fixture;
}

}  // namespace quorvinel::test
