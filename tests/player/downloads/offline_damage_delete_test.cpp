// A damaged download is deleted with its registry entry; one that merely
// could not be read stays whole.
#include "core/downloads/downloads_test_support.h"

#include "player/downloads/offline_episode_fallbacks.h"
#include "player/downloads/offline_playlist_checks.h"

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::writeFile;

class OfflinePlaybackDamageTest : public test::DownloadsTestBase {
protected:
    // A registered HLS download of 30 s segments in its episode folder.
    DownloadedEpisodeEntry hlsEpisode(qint64 animeId, qint64 index, const QStringList& segments) {
        DownloadedEpisodeEntry entry = makeEpisode(animeId, index);
        const QString folder = QFileInfo(entry.localPath).absolutePath();
        QFile::remove(entry.localPath);
        QByteArray text = "#EXTM3U\n";
        for (const QString& segment : segments) {
            text += "#EXTINF:30,\n" + segment.toUtf8() + "\n";
            writeFile(folder + '/' + segment, "data");
        }
        entry.localPath = folder + "/index.m3u8";
        writeFile(entry.localPath, text + "#EXTINF:30,\nlast.bin\n#EXT-X-ENDLIST\n");
        writeFile(folder + "/last.bin", "data");
        return entry;
    }
};

TEST_F(OfflinePlaybackDamageTest, OnlyProvenDamageDeletesTheDownload) {
    DownloadedEpisodeEntry damaged = hlsEpisode(7, 0, {"a.bin", "b.bin"});
    DownloadedEpisodeEntry unreadable = hlsEpisode(7, 1, {"a.bin", "b.bin"});
    const DownloadedEpisodeEntry whole = hlsEpisode(7, 2, {"a.bin", "b.bin"});
    registerEntries({damaged, unreadable, whole});
    QFile::remove(QFileInfo(damaged.localPath).absolutePath() + "/b.bin");
    // A read error: the playlist's text cannot be read (a folder in its place)
    // while its segments are there.
    QFile::remove(unreadable.localPath);
    ASSERT_TRUE(QDir().mkpath(unreadable.localPath));

    for (const DownloadedEpisodeEntry& entry : {damaged, unreadable, whole}) {
        if (isDamagedOfflinePlaylist(entry.localPath, 90s)) {
            runTask(deleteDamagedOfflineEpisode(entry.animeId, entry.episodeIndex));
        }
    }
    QList<qint64> left;
    for (const DownloadedEpisodeEntry& entry : registry()) left << entry.episodeIndex;
    EXPECT_EQ(left, (QList<qint64>{1, 2}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(damaged.localPath).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(unreadable.localPath).absolutePath() + "/a.bin"));
    EXPECT_TRUE(QFileInfo::exists(whole.localPath));

    // An unknown index deletes nothing, and a failure of the store is no failure here.
    runTask(deleteDamagedOfflineEpisode(7, -1));
    runTask(deleteDamagedOfflineEpisode(8, 0));
    EXPECT_EQ(registry().size(), 2);
}

}  // namespace
}  // namespace quorvinel
