#include "player/downloads/offline_episode_fallbacks.h"
#include "player/downloads/offline_playlist_checks.h"

#include "core/downloads/local_playlist_stats.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

// Each playlist in an episode folder of its own, with the named files
// (empty ones for names starting with "empty").
class OfflinePlaylistTest : public ::testing::Test {
protected:
    QString episode(const QByteArray& text, const QStringList& files = {}, const QString& name = "index.m3u8") {
        const QString folder = dir_.path() + QStringLiteral("/title/ep%1").arg(++count_);
        for (const QString& file : files) test::writeFileBytes(folder + '/' + file, file.startsWith("empty") ? "" : "data");
        test::writeFileBytes(folder + '/' + name, text);
        return folder + '/' + name;
    }
    static QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
    static QString urlOf(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

    // A playlist of `count` segments of `seconds` each, all present.
    QString segments(int count, double seconds) {
        QByteArray text = "#EXTM3U\n";
        QStringList files;
        for (int i = 0; i < count; ++i) {
            text += "#EXTINF:" + QByteArray::number(seconds) + ",\nseg" + QByteArray::number(i) + ".ts\n";
            files << QStringLiteral("seg%1.ts").arg(i);
        }
        return episode(text + "#EXT-X-ENDLIST\n", files);
    }

    QTemporaryDir dir_;
    int count_ = 0;
};

using IsFragmentedMp4PlaylistTest = OfflinePlaylistTest;

TEST_F(IsFragmentedMp4PlaylistTest, LooksForTheMapTagPartNamesOrTheMp4Type) {
    struct Case {
        const char* name;
        QByteArray text;
        QString file;
        bool fragmented;
    };
    const Case cases[] = {
        {"map tag", "#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\nseg0.bin\n", "index.m3u8", true},
        {"map tag in lower case", "#ext-x-map:uri=\"init.mp4\"\n", "index.m3u8", true},
        {"m4s segments", "#EXTINF:4,\nSEG0.M4S\n", "index.m3u8", true},
        {"mp4 type", "#EXT-X-MEDIA:TYPE=VIDEO,CODECS=\"video/mp4\"\n", "index.m3u8", true},
        {"ts segments", "#EXTM3U\n#EXTINF:4,\nseg0.ts\n", "index.m3u8", false},
        {"malformed bytes", "\xff\xfe#EXT-X-MAP:URI=\"i\"\n", "index.m3u8", true},
        {"upper-case extension", "#EXT-X-MAP:URI=\"i\"\n", "INDEX.M3U8", true},
        {"not a playlist name", "#EXT-X-MAP:URI=\"i\"\n", "index.txt", false},
        {"empty file", "", "index.m3u8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFragmentedMp4Playlist(" " + episode(c.text, {}, c.file) + " "), c.fragmented) << c.name;
    }
    EXPECT_FALSE(isFragmentedMp4Playlist(dir_.path() + "/none.m3u8"));
    EXPECT_FALSE(isFragmentedMp4Playlist(""));
}

using PrepareOfflinePlaylistTest = OfflinePlaylistTest;

TEST_F(PrepareOfflinePlaylistTest, WritesFileUrlsAndTheTagsOfAFinishedStream) {
    const QString path = episode(
        "#EXTM3U\r\n#EXT-X-VERSION:3\n#EXT-X-KEY:METHOD=AES-128,URI=\"episode.key\",IV=0x1\n\n"
        "#EXTINF:4.2,\n  seg0.bin  \n#EXTINF:3,\n./sub/seg1.bin\n#EXTINF:2,\nhttps://media.invalid/seg2.ts\n"
        "#EXT-X-ENDLIST\n",
        {"episode.key", "seg0.bin", "sub/seg1.bin"});
    const QString folder = folderOf(path);
    const QString prepared = prepareOfflinePlaylist("  " + path + "\t");
    EXPECT_EQ(prepared, folder + "/offline_playback.m3u8");
    const QByteArray expected = "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:5\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                                "#EXT-X-VERSION:3\n#EXT-X-KEY:METHOD=AES-128,URI=\"" +
                                urlOf(folder + "/episode.key").toUtf8() + "\",IV=0x1\n\n#EXTINF:4.2,\n" +
                                urlOf(folder + "/seg0.bin").toUtf8() + "\n#EXTINF:3,\n" +
                                urlOf(folder + "/sub/seg1.bin").toUtf8() +
                                "\n#EXTINF:2,\nhttps://media.invalid/seg2.ts\n#EXT-X-ENDLIST\n";
    EXPECT_EQ(test::readFileBytes(prepared), expected);
    // The download itself stays as it was.
    EXPECT_TRUE(test::readFileBytes(path).startsWith("#EXTM3U\r\n#EXT-X-VERSION:3"));
}

TEST_F(PrepareOfflinePlaylistTest, AddsOnlyTheMissingTagsWithTheTargetDurationRoundedUpAndLimited) {
    struct Case {
        const char* name;
        QByteArray text;
        QByteArray head;  // what the prepared playlist starts with
    };
    const Case cases[] = {
        {"4.2 s", "#EXTM3U\n#EXTINF:4.2,\na.ts\n", "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:5\n#EXTINF"},
        {"0.4 s", "#EXTM3U\n#EXTINF:0.4,\na.ts\n", "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:1\n#EXTINF"},
        {"5000 s", "#EXTM3U\n#EXTINF:5000,\na.ts\n",
         "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:3600\n#EXTINF"},
        {"the largest of several", "#EXTM3U\n#EXTINF:2,\na.ts\n#EXTINF:6.5,\nb.ts\n#extinf:9,\nb.ts\n",
         "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:7\n"},
        {"no durations: no target", "#EXTM3U\n#EXTINF:,\na.ts\n", "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:,\n"},
        {"without #EXTM3U at the start", "#EXTINF:4,\na.ts\n#EXT-X-ENDLIST\n",
         "#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:4\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:4,\n"},
        {"tags present", "#EXTM3U\n#EXT-X-TARGETDURATION:9\n#EXT-X-MEDIA-SEQUENCE:3\n#EXT-X-PLAYLIST-TYPE:EVENT\n"
         "#EXTINF:4,\na.ts\n#EXT-X-ENDLIST\n", "#EXTM3U\n#EXT-X-TARGETDURATION:9\n#EXT-X-MEDIA-SEQUENCE:3\n#EXT-X-PLAYLIST-TYPE:EVENT\n"},
        {"after an indented #EXTM3U", "#EXT-X-VERSION:3\n  #EXTM3U\n#EXTINF:1,\na.ts\n",
         "#EXT-X-VERSION:3\n  #EXTM3U\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-TARGETDURATION:1\n"},
    };
    for (const Case& c : cases) {
        const QByteArray prepared = test::readFileBytes(prepareOfflinePlaylist(episode(c.text, {"a.ts", "b.ts"})));
        EXPECT_TRUE(prepared.startsWith(c.head)) << c.name << "\n" << prepared.constData();
        EXPECT_LE(prepared.count("#EXT-X-TARGETDURATION"), 1) << c.name;
        EXPECT_TRUE(prepared.endsWith('\n')) << c.name;
        // The download's own final line break ends its last line; it adds no empty one.
        EXPECT_FALSE(prepared.endsWith("\n\n")) << c.name;
    }
}

TEST_F(PrepareOfflinePlaylistTest, NamesNothingOutsideTheEpisodeFolder) {
    const QString outside = dir_.path() + "/title/secret.ts";
    test::writeFileBytes(outside, "secret");
    const QString path = episode("#EXTM3U\n#EXT-X-MAP:URI=\"../secret.ts\"\n#EXTINF:4,\n../secret.ts\n#EXTINF:4,\n" +
                                     urlOf(outside).toUtf8() + "\n#EXTINF:4,\nsub/../a.ts\n#EXTINF:4,\n" +
                                     urlOf(dir_.path() + "/title/ep1/a.ts").toUtf8() + "\n",
                                 {"a.ts"});
    const QString folder = folderOf(path);
    const QString text = QString::fromUtf8(test::readFileBytes(prepareOfflinePlaylist(path)));
    EXPECT_FALSE(text.contains("secret")) << text.toStdString();
    EXPECT_TRUE(text.contains(urlOf(folder + "/a.ts"))) << text.toStdString();
    EXPECT_TRUE(text.contains(urlOf(folder + "/a.ts") + "\n" + "#EXTINF")) << "a reference inside stays";
    // What they became names no file: the damage test reads them as missing.
    for (const QString& line : text.split('\n')) {
        if (line.startsWith("file:") && !line.endsWith("/a.ts")) {
            EXPECT_TRUE(QUrl(line).toLocalFile().startsWith(folder + '/')) << line.toStdString();
            EXPECT_FALSE(QFileInfo::exists(QUrl(line).toLocalFile())) << line.toStdString();
        }
    }
    EXPECT_TRUE(isDamagedOfflinePlaylist(path, 0us));
}

TEST_F(PrepareOfflinePlaylistTest, LeavesOtherPathsAsTheyAreAndReportsAFailedWrite) {
    const QString media = episode("not a playlist", {}, "episode.mp4");
    EXPECT_EQ(prepareOfflinePlaylist("  " + media + " "), media);
    EXPECT_EQ(prepareOfflinePlaylist(dir_.path() + "/gone.m3u8 "), dir_.path() + "/gone.m3u8");
    EXPECT_FALSE(QFileInfo::exists(folderOf(media) + "/offline_playback.m3u8"));

    const QString path = episode("#EXTM3U\n#EXTINF:4,\na.ts\n", {"a.ts"});
    ASSERT_TRUE(QDir().mkpath(folderOf(path) + "/offline_playback.m3u8"));
    EXPECT_ANY_THROW(prepareOfflinePlaylist(path));

    // An older copy is replaced.
    const QString again = episode("#EXTM3U\n#EXTINF:4,\na.ts\n", {"a.ts"});
    test::writeFileBytes(folderOf(again) + "/offline_playback.m3u8", "stale");
    EXPECT_TRUE(test::readFileBytes(prepareOfflinePlaylist(again)).startsWith("#EXTM3U\n"));
}

using IsDamagedOfflinePlaylistTest = OfflinePlaylistTest;

TEST_F(IsDamagedOfflinePlaylistTest, FollowsTheDamageRules) {
    struct Case {
        const char* name;
        QString path;
        std::chrono::microseconds reported;
        bool damaged;
    };
    // ep1/a.ts exists: the reference that climbs into it leaves its own folder.
    const QString firstEpisode = episode("#EXTINF:4,\na.ts\n", {"a.ts"});
    const Case cases[] = {
        {"one 10 s segment", segments(1, 10), 600s, true},
        {"four 3 s segments", segments(4, 3), 12s, false},
        {"two 9 s segments reported as 6 s", segments(2, 9), 6s, true},
        {"two 9 s segments reported as 18 s", segments(2, 9), 18s, false},
        {"three 4 s segments", segments(3, 4), 0us, true},
        {"three 5 s segments", segments(3, 5), 0us, false},
        {"24 minutes reported as 5 s", segments(360, 4), 5s, false},
        {"no segments", episode("#EXTM3U\n#EXT-X-ENDLIST\n"), 0us, true},
        {"a missing segment", episode("#EXTINF:30,\na.ts\n#EXTINF:30,\nb.ts\n", {"a.ts"}), 0us, true},
        {"an empty segment", episode("#EXTINF:30,\na.ts\n#EXTINF:30,\nempty.ts\n", {"a.ts", "empty.ts"}), 0us, true},
        {"a segment on http", episode("#EXTINF:30,\na.ts\n#EXTINF:30,\nhttp://media.invalid/b.ts\n", {"a.ts"}), 0us,
         true},
        {"a missing key", episode("#EXT-X-KEY:METHOD=AES-128,URI=\"k.key\"\n#EXTINF:30,\na.ts\n#EXTINF:30,\nb.ts\n",
                                  {"a.ts", "b.ts"}), 0us, true},
        {"a segment outside the folder", episode("#EXTINF:30,\na.ts\n#EXTINF:30,\n../ep1/a.ts\n", {"a.ts"}), 0us,
         true},
        {"a missing playlist", dir_.path() + "/gone.m3u8", 0us, true},
        {"a single media file", episode("x", {}, "episode.mp4"), 2s, false},
    };
    (void)firstEpisode;
    for (const Case& c : cases) EXPECT_EQ(isDamagedOfflinePlaylist(c.path, c.reported), c.damaged) << c.name;
}

TEST_F(IsDamagedOfflinePlaylistTest, AFileThatCouldNotBeReadProvesNothing) {
    // A playlist that cannot be read (a folder in its place), and a segment
    // whose state cannot be examined (a name longer than the file system takes).
    const QString unreadablePlaylist = dir_.path() + "/ep/index.m3u8";
    ASSERT_TRUE(QDir().mkpath(unreadablePlaylist));
    const QString unexaminable =
        episode("#EXTINF:30,\na.ts\n#EXTINF:30,\n" + QByteArray(300, 'x') + ".ts\n", {"a.ts"});
    for (const QString& path : {unreadablePlaylist, unexaminable}) {
        EXPECT_EQ(offlinePlaylistDamage(path, 5s), OfflineDamage::unreadable) << path.toStdString();
        EXPECT_FALSE(isDamagedOfflinePlaylist(path, 5s)) << path.toStdString();
        EXPECT_FALSE(isWindowsShortFragment(path, 5s)) << path.toStdString();
    }
}

using IsWindowsShortFragmentTest = OfflinePlaylistTest;

TEST_F(IsWindowsShortFragmentTest, AWholePlaylistReportedAsAFewSeconds) {
    struct Case {
        const char* name;
        QString path;
        std::chrono::microseconds reported;
        bool shortFragment;
    };
    const Case cases[] = {
        {"24 minutes reported as 5 s", segments(360, 4), 5s, true},
        {"24 minutes reported as 8 s", segments(360, 4), 8s, true},
        {"24 minutes reported as 9 s", segments(360, 4), 9s, false},
        {"24 minutes, no duration", segments(360, 4), 0us, false},
        {"six 2 s segments", segments(6, 2), 5s, true},
        {"five 10 s segments", segments(5, 10), 5s, false},
        {"one 60 s segment", segments(1, 60), 5s, true},
        {"a missing segment", episode("#EXTINF:100,\na.ts\n#EXTINF:100,\nb.ts\n", {"a.ts"}), 5s, false},
        {"a segment on https", episode("#EXTINF:100,\nhttps://media.invalid/a.ts\n"), 5s, false},
        {"a missing playlist", dir_.path() + "/gone.m3u8", 5s, false},
        {"a media file", episode("x", {}, "episode.mp4"), 5s, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWindowsShortFragment(c.path, c.reported), c.shortFragment) << c.name;
}

TEST(OfflineFallbacksTest, OnlineWhenAllowedElseTheTexts) {
    const QString damagedText = "Офлайн-файл серии повреждён. Удалите серию и скачайте её заново.";
    const QString shortText =
        "Локальный HLS-плейлист не удалось открыть полностью. Попробуйте удалить и скачать серию заново.";
    struct Case {
        const char* name;
        OfflineFallback fallback;
        bool online;
        QString notice;
        QString error;
    };
    const Case cases[] = {
        {"damaged, online", damagedOfflineEpisodeFallback(true, false, "https://x.invalid/e"), true,
         "Повреждённый офлайн-файл удалён. Запускаем серию онлайн.", ""},
        {"damaged, offline-only", damagedOfflineEpisodeFallback(true, true, "https://x.invalid/e"), false, "",
         damagedText},
        {"damaged, blank link", damagedOfflineEpisodeFallback(true, false, "  "), false, "", damagedText},
        {"damaged, hidden tab", damagedOfflineEpisodeFallback(false, false, "https://x.invalid/e"), false, "",
         damagedText},
        {"short, online", windowsShortFragmentFallback(true, "https://x.invalid/e"), true,
         "Windows открыл скачанную серию как короткий фрагмент. Запускаем онлайн-источник.", ""},
        {"short, blank link", windowsShortFragmentFallback(true, ""), false, "", shortText},
        {"short, hidden tab", windowsShortFragmentFallback(false, "https://x.invalid/e"), false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fallback.playOnline, c.online) << c.name;
        EXPECT_EQ(c.fallback.notice, c.notice) << c.name;
        EXPECT_EQ(c.fallback.errorText, c.error) << c.name;
    }
    EXPECT_TRUE(windowsShortFragmentFallback(false, "x").nothing());
}

}  // namespace
}  // namespace quorvinel
