#include "support/hls_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

using quorvinel::test::HlsFixture;

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// ffprobe's answer for one stream entry, e.g. "width".
QString probe(const QString& path, const QString& stream, const QString& entries) {
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-select_streams", stream, "-show_entries", entries, "-of",
                              "default=noprint_wrappers=1:nokey=1", path});
    process.waitForFinished(60000);
    // A transport stream lists its streams once more under its program.
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    const int lines = entries.section('=', 1).count(',') + 1;
    return out.split('\n').mid(0, lines).join('\n');
}

}  // namespace

TEST(MediaFixtureTest, MasterNamesBothVariants) {
    const HlsFixture& f = HlsFixture::instance();
    const QString master = readText(f.path(HlsFixture::master()));
    EXPECT_TRUE(master.contains("RESOLUTION=1280x720")) << master.toStdString();
    EXPECT_TRUE(master.contains("RESOLUTION=640x360"));
    EXPECT_TRUE(master.contains("BANDWIDTH="));
    EXPECT_TRUE(master.contains("720/index.m3u8") && master.contains("360/index.m3u8"));
}

TEST(MediaFixtureTest, VariantsAreFourSecondSegmentsOfTwentyFourSeconds) {
    const HlsFixture& f = HlsFixture::instance();
    for (const QString& variant : {HlsFixture::variant720(), HlsFixture::variant360(), HlsFixture::aesVariant()}) {
        const QString playlist = readText(f.path(variant));
        EXPECT_TRUE(playlist.contains("#EXT-X-ENDLIST")) << variant.toStdString();
        EXPECT_EQ(playlist.count("#EXTINF:4.0"), 6) << playlist.toStdString();
    }
    EXPECT_EQ(probe(f.path("720/seg0.ts"), "v:0", "stream=width,height"), "1280\n720");
    EXPECT_EQ(probe(f.path("720/seg0.ts"), "v:0", "stream=codec_name,r_frame_rate"), "h264\n25/1");
    EXPECT_EQ(probe(f.path("360/seg0.ts"), "a:0", "stream=codec_name"), "aac");
    EXPECT_TRUE(readText(f.path(HlsFixture::aesVariant())).contains("METHOD=AES-128,URI=\"enc.key\""));
}

TEST(MediaFixtureTest, SpoiledVariantsAndClips) {
    const HlsFixture& f = HlsFixture::instance();
    EXPECT_TRUE(readText(f.path(HlsFixture::garbageSegmentVariant())).contains(HlsFixture::spoiledSegment()));
    EXPECT_TRUE(probe(f.path("garbage/" + HlsFixture::spoiledSegment()), "v:0", "stream=codec_name").isEmpty());
    EXPECT_TRUE(readText(f.path(HlsFixture::missingSegmentVariant())).contains(HlsFixture::spoiledSegment()));
    EXPECT_FALSE(QFile::exists(f.path("missing/" + HlsFixture::spoiledSegment())));
    EXPECT_TRUE(QFile::exists(f.path("missing/seg2.ts")));
    EXPECT_EQ(probe(f.path(HlsFixture::colourBars()), "v:0", "stream=width,height"), "1280\n720");
    EXPECT_EQ(probe(f.path(HlsFixture::colourBars()), "v:0", "format=duration").left(1), "8");
    EXPECT_EQ(probe(f.path(HlsFixture::mp4()), "a:0", "stream=codec_name"), "aac");
}
