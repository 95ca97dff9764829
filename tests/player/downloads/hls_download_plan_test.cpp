#include "player/downloads/download_failures.h"
#include "player/downloads/hls_download_plan.h"
#include "player/downloads/offline_cache_names.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvinel {
namespace {

HlsDownloadVariant v(const char* line, qint64 bandwidth, int height) { return {line, bandwidth, height}; }

TEST(ChooseHlsVariant, PicksByQualityAsTabled) {
    const struct {
        const char* name;
        QList<HlsDownloadVariant> variants;
        const char* quality;
        const char* expected;
    } cases[] = {
        {"1080 with 720 and 2160: highest below", {v("720", 1, 720), v("2160", 9, 2160)}, "1080", "720"},
        {"720 with 480 and 960: the greater on a tie", {v("480", 1, 480), v("960", 2, 960)}, "720", "960"},
        {"equal height: the greater bandwidth", {v("a", 100, 720), v("b", 300, 720)}, "720", "b"},
        {"exact 1080 by bandwidth", {v("lo", 1, 1080), v("hi", 5, 1080), v("720", 9, 720)}, "1080", "hi"},
        {"above only: lowest", {v("2160", 9, 2160), v("1440", 5, 1440)}, "1080", "1440"},
        {"not a number reads 720", {v("480", 1, 480), v("720", 1, 720)}, "best", "720"},
        {"unmeasured 480: near 1.2 Mbit/s", {v("a", 600'000, 0), v("b", 1'300'000, 0), v("c", 4'000'000, 0)}, "480", "b"},
        {"unmeasured 1080: near 4.5 Mbit/s", {v("a", 2'500'000, 0), v("b", 6'000'000, 0)}, "1080", "b"},
        {"unmeasured tie: the greater bandwidth", {v("a", 2'000'000, 0), v("b", 3'000'000, 0)}, "720", "b"},
        {"unmeasured ones ignored beside measured", {v("x", 2'500'000, 0), v("360", 1, 360)}, "720", "360"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseHlsVariant(c.variants, c.quality).value_or("none"), QString(c.expected)) << c.name;
    }
    EXPECT_FALSE(chooseHlsVariant({}, "720"));
}

TEST(ChooseHlsVariant, VariantHeightFromTagOrUriLine) {
    const struct {
        const char* tag;
        const char* uri;
        int expected;
    } cases[] = {
        {"#EXT-X-STREAM-INF:BANDWIDTH=1,resolution=1280x720", "a.m3u8", 720},
        {"#EXT-X-STREAM-INF:RESOLUTION=1280x0", "hd/720p/index.m3u8", 720},
        {"#EXT-X-STREAM-INF:BANDWIDTH=1", "video/1080/index.m3u8", 1080},
        {"#EXT-X-STREAM-INF:BANDWIDTH=1", "video/10800/index.m3u8", 0},
        {"#EXT-X-STREAM-INF:BANDWIDTH=1", "Q480P.m3u8", 480},
        {"#EXT-X-STREAM-INF:BANDWIDTH=1", "index.m3u8", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(variantHeight(c.tag, c.uri), c.expected) << c.tag << " " << c.uri;
}

TEST(ChooseHlsVariant, MasterVariantsReadTheFirstBandwidthMatch) {
    const QList<HlsDownloadVariant> variants = masterPlaylistVariants(
        "#EXTM3U\r\n#EXT-X-STREAM-INF:AVERAGE-BANDWIDTH=900,BANDWIDTH=2000\r\n\r\n# note\r\n  720p/a.m3u8  \r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=500,RESOLUTION=640x360\rlow.m3u8\r#EXT-X-STREAM-INF:BANDWIDTH=1\n");
    EXPECT_EQ(variants, (QList<HlsDownloadVariant>{{"720p/a.m3u8", 900, 720}, {"low.m3u8", 500, 360}}));
    EXPECT_TRUE(masterPlaylistVariants("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n#EXT-X-STREAM-INF:BANDWIDTH=2\n").isEmpty());
    EXPECT_TRUE(masterPlaylistVariants("#EXTM3U\n#EXTINF:4,\nseg.ts\n").isEmpty());
}

TEST(HlsMediaScan, RewritesToLocalNamesEachUrlOnce) {
    const QUrl playlist("https://cdn.example/show/720/index.m3u8");
    const HlsMediaScan scan = scanMediaPlaylist(
        "#EXTM3U\n"
        "#EXT-X-KEY:METHOD=AES-128,URI=\"../keys/k1.bin\",IV=0x1\n"
        "#EXT-X-MAP:uri=init.mp4\n"
        "#EXT-X-SESSION-DATA:DATA-ID=\"x\",URI=\"https://tracker.example/d.json\"\n"
        "#EXTINF:6.5,\n"
        "seg0.m4s\n"
        "#EXT-X-PART:DURATION=1,URI=\"part0.m4s\"\n"
        "#EXT-X-PART:DURATION=1\n"
        "#EXTINF:6,\n"
        "seg0.m4s\n"
        "#EXT-X-PRELOAD-HINT:TYPE=PART,URI=\"p.m4s\"\n"
        "#EXT-X-RENDITION-REPORT:URI=\"../1080/index.m3u8\"\n"
        "#EXTINF:4.5,\n"
        "https://other.example/s/very.longextension\n"
        "#EXT-X-KEY:METHOD=AES-128,URI=\"../keys/k1.bin\"\n"
        "#EXT-X-ENDLIST\n",
        playlist);
    const QString p = playlist.toString();
    const QString key = offlineCacheFileName("key", p + "|key|0", ".bin");
    const QString init = offlineCacheFileName("init", p + "|init|0", ".mp4");
    const QString part = offlineCacheFileName("part", p + "|part|0", ".m4s");
    const QString seg0 = offlineCacheFileName("s", p + "|segment|0|https://cdn.example/show/720/seg0.m4s", ".m4s");
    const QString seg1 = offlineCacheFileName("s", p + "|segment|1|https://other.example/s/very.longextension", ".ts");
    EXPECT_TRUE(key.startsWith("key_") && key.endsWith(".bin") && key.size() == 4 + 24 + 4) << key.toStdString();
    EXPECT_EQ(scan.lines, (QStringList{"#EXTM3U",
                                       "#EXT-X-KEY:METHOD=AES-128,URI=\"" + key + "\",IV=0x1",
                                       "#EXT-X-MAP:URI=\"" + init + "\"",
                                       "#EXTINF:6.5,", seg0,
                                       "#EXT-X-PART:DURATION=1,URI=\"" + part + "\"",
                                       "#EXT-X-PART:DURATION=1",
                                       "#EXTINF:6,", seg0,
                                       "#EXTINF:4.5,", seg1,
                                       "#EXT-X-KEY:METHOD=AES-128,URI=\"" + key + "\"",
                                       "#EXT-X-ENDLIST", ""}));
    EXPECT_EQ(scan.resources, (QList<HlsDownloadFile>{{"https://cdn.example/show/keys/k1.bin", key},
                                                     {"https://cdn.example/show/720/init.mp4", init},
                                                     {"https://cdn.example/show/720/part0.m4s", part}}));
    EXPECT_EQ(scan.segments, (QList<HlsDownloadFile>{{"https://cdn.example/show/720/seg0.m4s", seg0},
                                                    {"https://other.example/s/very.longextension", seg1}}));
    EXPECT_DOUBLE_EQ(scan.durationSeconds, 17.0);
    EXPECT_TRUE(scan.hasEndList);
    EXPECT_FALSE(scan.namesForeignUrl);
    EXPECT_EQ(localPlaylistText(scan), scan.lines.join('\n'));
}

TEST(HlsMediaScan, LocalFilesNamedByARemotePlaylistAreRefused) {
    for (const char* reference : {"file:///etc/passwd", "data:text/plain,x"}) {
        const HlsMediaScan scan =
            scanMediaPlaylist(QString("#EXTM3U\n#EXTINF:30,\n%1\n#EXT-X-ENDLIST\n").arg(reference), QUrl("https://h/i.m3u8"));
        EXPECT_TRUE(scan.namesForeignUrl) << reference;
        EXPECT_THROW(checkScannedPlaylist(scan), DownloadFailure) << reference;
    }
}

QString playlistOf(int segments, double each, bool endList) {
    QString text = "#EXTM3U\n";
    for (int i = 0; i < segments; ++i) text += QString("#EXTINF:%1,\ns%2.ts\n").arg(each).arg(i);
    if (endList) text += "#EXT-X-ENDLIST\n";
    return text;
}

TEST(HlsMediaScan, ChecksAsTabled) {
    const QString tooShort =
        "Поток серии вернул слишком короткий фрагмент вместо полной серии. Попробуйте скачать позже.";
    const QString incomplete =
        "Поток серии временно отдал неполный HLS-плейлист. Попробуйте скачать серию заново позже.";
    const struct {
        const char* name;
        QString text;
        QString failure;  // empty: accepted
    } cases[] = {
        {"no segment", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n#EXT-X-ENDLIST\n", "Не удалось разобрать поток серии"},
        {"11 s", playlistOf(2, 5.5, true), tooShort},
        {"11.4 s rounds to 11", playlistOf(3, 3.8, true), tooShort},
        {"12 s, no end tag, 4 segments", playlistOf(4, 3, false), incomplete},
        {"12 s, no end tag, 5 segments", playlistOf(5, 2.4, false), {}},
        {"44 s, no end tag, 4 segments", playlistOf(4, 11, false), incomplete},
        {"45 s, no end tag, 4 segments", playlistOf(4, 11.25, false), {}},
        {"no EXTINF with an end tag", "#EXTM3U\na.ts\nb.ts\n#EXT-X-ENDLIST", {}},
    };
    for (const auto& c : cases) {
        const HlsMediaScan scan = scanMediaPlaylist(c.text, QUrl("https://h/v/index.m3u8"));
        try {
            checkScannedPlaylist(scan);
            EXPECT_TRUE(c.failure.isEmpty()) << c.name;
        } catch (const DownloadFailure& e) {
            EXPECT_EQ(e.message(), c.failure) << c.name;
        }
    }
    const HlsMediaScan open = scanMediaPlaylist(playlistOf(5, 2.4, false), QUrl("https://h/v/index.m3u8"));
    EXPECT_TRUE(localPlaylistText(open).endsWith("\n#EXT-X-ENDLIST"));
    EXPECT_EQ(open.roundedDuration(), 12);
}

}  // namespace
}  // namespace quorvinel
