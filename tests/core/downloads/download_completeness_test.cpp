#include "downloads_test_support.h"

#include "core/downloads/download_completeness.h"
#include "core/downloads/local_playlist_stats.h"

#include <QUrl>

namespace quorvinel {
namespace {

using test::runTask;
using test::writeFile;

class AnalyseLocalPlaylistTest : public test::DownloadsTestBase {
protected:
    // A playlist in its own folder with the named segment files (empty ones
    // for names starting with "empty").
    QString playlist(const QByteArray& text, const QStringList& files = {}) {
        const QString folder = appData.root() + QStringLiteral("/pl%1").arg(++count_);
        for (const QString& file : files) writeFile(folder + '/' + file, file.startsWith("empty") ? "" : "data");
        writeFile(folder + "/index.m3u8", text);
        return folder + "/index.m3u8";
    }
    int count_ = 0;
};

TEST_F(AnalyseLocalPlaylistTest, CountsSegmentsDurationsAndBadReferences) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList files;
        int segments;
        double seconds;
        bool missing;
        bool outside;
    };
    const Case cases[] = {
        {"segments and durations", "#EXTM3U\r\n#EXTINF:4.5,\r\na.ts\r\n\r\n#EXTINF:5,\r\n./b.ts\n", {"a.ts", "b.ts"},
         2, 9.5, false, false},
        {"parts when no EXTINF sum", "#EXTM3U\n#EXT-X-PART:DURATION=2.0,URI=\"p1.m4s\"\n#EXT-X-PART:duration=1.5,uri=p2.m4s\nmain.m4s\n",
         {"p1.m4s", "p2.m4s", "main.m4s"}, 1, 3.5, false, false},
        {"a missing segment", "#EXTINF:5,\na.ts\nmissing.ts\n", {"a.ts"}, 2, 5, true, false},
        {"an empty segment", "#EXTINF:5,\nempty.ts\n", {"empty.ts"}, 1, 5, true, false},
        {"a missing key", "#EXT-X-KEY:METHOD=AES-128,URI=\"k.key\"\na.ts\n", {"a.ts"}, 1, 0, true, false},
        {"a missing map", "#EXT-X-MAP:URI=\"init.mp4\"\na.m4s\n", {"a.m4s"}, 1, 0, true, false},
        {"a key without URI is not checked", "#EXT-X-KEY:METHOD=NONE\na.ts\n", {"a.ts"}, 1, 0, false, false},
        {"https segment", "#EXTINF:5,\nHTTPS://media.invalid/a.ts\n", {}, 1, 5, false, true},
        {"protocol-relative key", "#EXT-X-KEY:METHOD=AES-128,URI=\"//media.invalid/k\"\n", {}, 0, 0, false, true},
        {"lower-case extinf is no duration", "#extinf:5,\na.ts\n", {"a.ts"}, 1, 0, false, false},
        {"no segments", "#EXTM3U\n#EXT-X-ENDLIST\n", {}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const LocalPlaylistStats stats = analyseLocalPlaylist(playlist(c.text, c.files));
        EXPECT_EQ(stats.segmentCount, c.segments) << c.name;
        EXPECT_DOUBLE_EQ(stats.durationSeconds, c.seconds) << c.name;
        EXPECT_EQ(stats.missingFile, c.missing) << c.name;
        EXPECT_EQ(stats.outsideReference, c.outside) << c.name;
    }

    // A file URL names its file wherever it is.
    const QString segment = appData.root() + "/elsewhere/seg.ts";
    writeFile(segment, "data");
    const QByteArray url = QUrl::fromLocalFile(segment).toString().toUtf8();
    EXPECT_FALSE(analyseLocalPlaylist(playlist("#EXTINF:3,\n" + url + "\n")).missingFile);
    EXPECT_TRUE(analyseLocalPlaylist(playlist("#EXTINF:3,\n" + url + ".gone\n")).missingFile);

    // A playlist that cannot be read is not a missing one: the analysis fails.
    const QString folderPlaylist = appData.root() + "/dir.m3u8";
    ASSERT_TRUE(QDir().mkpath(folderPlaylist));
    EXPECT_THROW(analyseLocalPlaylist(folderPlaylist), LocalFileUnreadable);
    EXPECT_EQ(localFileState(folderPlaylist), LocalFileState::absentOrEmpty);
    EXPECT_EQ(localFileState(appData.root() + "/none"), LocalFileState::absentOrEmpty);
}

class IsDownloadCompleteTest : public AnalyseLocalPlaylistTest {
protected:
    DownloadedEpisodeEntry entryFor(const QString& path, qint64 duration = 0) {
        return DownloadedEpisodeEntry{.animeId = 1, .localPath = path, .durationSeconds = duration};
    }
    // A playlist of `count` segments of `seconds` each.
    QString segments(int count, double seconds) {
        QByteArray text = "#EXTM3U\n";
        QStringList files;
        for (int i = 0; i < count; ++i) {
            text += "#EXTINF:" + QByteArray::number(seconds) + ",\ns" + QByteArray::number(i) + ".ts\n";
            files << QStringLiteral("s%1.ts").arg(i);
        }
        return playlist(text, files);
    }
};

TEST_F(IsDownloadCompleteTest, PlaylistRulesAndSingleFiles) {
    const QString mp4 = appData.root() + "/single/video.mp4";
    writeFile(mp4, "video");
    const QString empty = appData.root() + "/single/empty.mp4";
    writeFile(empty, "");
    // One short segment: only a playlist reading finds it too short.
    const QString upperCasePlaylist = appData.root() + "/upper/INDEX.M3U8";
    writeFile(upperCasePlaylist, "#EXTINF:5,\na.ts\n");
    writeFile(appData.root() + "/upper/a.ts", "data");
    struct Case {
        const char* name;
        DownloadedEpisodeEntry entry;
        bool complete;
    };
    const Case cases[] = {
        {"a media file", entryFor(mp4), true},
        {"an empty file", entryFor(empty), false},
        {"a missing file", entryFor(appData.root() + "/single/none.mp4"), false},
        {"a blank path", entryFor("  "), false},
        {"3 segments, 40 s", entryFor(segments(3, 13.3)), false},
        {"2 segments, 50 s", entryFor(segments(2, 25)), true},
        {"1 segment, 59 s", entryFor(segments(1, 59)), false},
        {"1 segment, 60 s", entryFor(segments(1, 60)), true},
        {"4 segments, 12 s", entryFor(segments(4, 3)), false},
        {"5 segments, 15 s", entryFor(segments(5, 3)), true},
        {"no durations: the entry's", entryFor(playlist("a.ts\nb.ts\n", {"a.ts", "b.ts"}), 30), false},
        {"no durations, long entry", entryFor(playlist("a.ts\nb.ts\n", {"a.ts", "b.ts"}), 1440), true},
        {"no durations at all", entryFor(playlist("a.ts\nb.ts\n", {"a.ts", "b.ts"})), true},
        {"upper-case extension", entryFor(upperCasePlaylist), false},
        {"a remote segment", entryFor(playlist("#EXTINF:600,\nhttp://media.invalid/a.ts\n#EXTINF:600,\nb.ts\n", {"b.ts"})),
         false},
        {"no segment", entryFor(playlist("#EXTM3U\n#EXT-X-ENDLIST\n")), false},
    };
    for (const Case& c : cases) EXPECT_EQ(runTask(isDownloadComplete(c.entry)), c.complete) << c.name;
}

TEST_F(IsDownloadCompleteTest, FindCompleteDownloadRemovesOnlyProvenGaps) {
    // Complete, incomplete (one short segment) and unreadable downloads of title 1.
    DownloadedEpisodeEntry whole = makeEpisode(1, 0);
    DownloadedEpisodeEntry broken = makeEpisode(1, 1);
    broken.localPath = QFileInfo(broken.localPath).path() + "/index.m3u8";
    writeFile(broken.localPath, "#EXTINF:10,\ns.ts\n");
    writeFile(QFileInfo(broken.localPath).path() + "/s.ts", "data");
    // A segment behind a loop of links cannot be examined: no proof either way.
    DownloadedEpisodeEntry unreadable = makeEpisode(1, 2);
    const QString folder = QFileInfo(unreadable.localPath).path();
    unreadable.localPath = folder + "/index.m3u8";
    writeFile(unreadable.localPath, "#EXTINF:600,\nloop1\n#EXTINF:600,\nloop1\n");
    ASSERT_TRUE(QFile::link(folder + "/loop2", folder + "/loop1"));
    ASSERT_TRUE(QFile::link(folder + "/loop1", folder + "/loop2"));
    // An entry whose own file cannot be examined.
    DownloadedEpisodeEntry looped{.animeId = 1, .episodeIndex = 3, .localPath = folder + "/loop1"};
    registerEntries({whole, broken, unreadable, looped});
    runTask(OfflineDownloadStore::saveOfflineProgress({OfflineEpisodeProgress{.animeId = 1, .episodeIndex = 1}}));

    EXPECT_EQ(runTask(findDownloadedEpisode(1, 1)), broken);
    EXPECT_EQ(runTask(findDownloadedEpisode(1, 9)), std::nullopt);
    EXPECT_EQ(runTask(findCompleteDownload(1, 0)), whole);
    EXPECT_EQ(runTask(findCompleteDownload(1, 1)), std::nullopt);
    EXPECT_EQ(runTask(findDownloadedEpisode(1, 1)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(broken.localPath).path()));
    EXPECT_TRUE(runTask(OfflineDownloadStore::readOfflineProgress()).isEmpty());

    for (const auto& kept : {unreadable, looped}) {
        EXPECT_EQ(checkDownload(kept), DownloadCheck::unreadable) << kept.localPath.toStdString();
        EXPECT_FALSE(runTask(isDownloadComplete(kept)));
        EXPECT_EQ(runTask(findCompleteDownload(1, kept.episodeIndex)), std::nullopt);
        EXPECT_EQ(runTask(findDownloadedEpisode(1, kept.episodeIndex)), kept);
    }
    EXPECT_TRUE(QFileInfo::exists(folder));
}

}  // namespace
}  // namespace quorvinel
