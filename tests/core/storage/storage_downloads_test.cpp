// Deletes of downloaded episodes whose folders partly stay on disk.
#include "core/downloads/downloads_test_support.h"

#include "core/storage/storage_cleanup.h"
#include "core/storage/storage_sizes.h"

namespace quorvinel {
namespace {

using test::runTask;

class StorageCleanupDownloadsTest : public test::DownloadsTestBase {
protected:
    QStringList registryKeys() {
        QStringList keys;
        for (const DownloadedEpisodeEntry& entry : registry()) keys << entry.key();
        return keys;
    }
    // Deletes everything but the folder of `animeId`, as a locked file in it would.
    void refuseFoldersOf(qint64 animeId) {
        const QString locked = QStringLiteral("anime_%1").arg(animeId);
        OfflineDownloadStore::setFolderRemoverForTesting([locked](const QString& folder) {
            if (QFileInfo(folder).fileName() == locked) return false;
            bool all = true;
            for (const QFileInfo& item : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (item.fileName() == locked) {
                    all = false;
                    continue;
                }
                if (item.isDir() ? !QDir(item.filePath()).removeRecursively() : !QFile::remove(item.filePath())) all = false;
            }
            return all && QDir().rmdir(folder);
        });
    }
};

TEST_F(StorageCleanupDownloadsTest, TotalIsTheSumOfTheEpisodes) {
    DownloadedEpisodeEntry a = makeEpisode(1, 0);
    DownloadedEpisodeEntry b = makeEpisode(2, 0);
    a.bytes = 1000;
    b.bytes = 234;
    registerEntries({a, b});
    EXPECT_EQ(runTask(downloadedBytesTotal()), 1234);
}

TEST_F(StorageCleanupDownloadsTest, AllDeletedWhenNothingStays) {
    registerEntries({makeEpisode(1, 0), makeEpisode(2, 0)});
    runTask(deleteAllDownloadsTracked());
    EXPECT_TRUE(registry().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cache() + "/anime_1"));
}

TEST_F(StorageCleanupDownloadsTest, PartialDeleteKeepsTheEpisodesLeftOnDiskAndFails) {
    registerEntries({makeEpisode(1, 0), makeEpisode(1, 1), makeEpisode(2, 0)});
    refuseFoldersOf(1);
    EXPECT_THROW(runTask(deleteAllDownloadsTracked()), DownloadFilesLeftException);
    EXPECT_EQ(registryKeys(), QStringList({"1:0", "1:1"}));
    EXPECT_FALSE(QFileInfo::exists(cache() + "/anime_2"));
    EXPECT_EQ(runTask(downloadedBytesTotal()), 10);
}

TEST_F(StorageCleanupDownloadsTest, HalfDeletedTitleKeepsOnlyTheEpisodeThatStayed) {
    const DownloadedEpisodeEntry kept = makeEpisode(1, 0);
    const DownloadedEpisodeEntry gone = makeEpisode(1, 1);
    registerEntries({kept, gone, makeEpisode(2, 0)});
    const QString stuck = QFileInfo(kept.localPath).path();
    OfflineDownloadStore::setFolderRemoverForTesting([stuck](const QString& folder) {
        if (folder == stuck || stuck.startsWith(folder + u'/')) return false;
        return QDir(folder).removeRecursively();
    });
    EXPECT_THROW(runTask(deleteTitleDownloadsTracked(1)), DownloadFilesLeftException);
    EXPECT_EQ(registryKeys(), QStringList({"2:0", "1:0"}));
}

}  // namespace
}  // namespace quorvinel
