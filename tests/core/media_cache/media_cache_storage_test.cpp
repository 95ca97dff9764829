#include "core/media_cache/media_cache_storage.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvinel {
namespace {

using test::runTask;

QString failureText(Task<void> task) {
    try {
        runTask(std::move(task));
    } catch (const FileSystemException& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

class MediaCacheStorageTest : public ::testing::Test {
protected:
    QString root() const { return QDir(appData.appDataPath()).filePath("quorvinel_persistent_media_cache"); }
    QString cache() const { return QDir(root()).filePath("quorvinel_images_v2"); }
    QString temp() const { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }
    QString legacy() const { return QDir(temp()).filePath("quorvinel_images_v2"); }

    test::TempAppData appData;
};

TEST_F(MediaCacheStorageTest, TheCacheFolderLiesUnderTheDataFolderAndIsKept) {
    MediaCacheStorage storage;
    const QString folder = runTask(storage.cacheDirectory());
    EXPECT_EQ(folder, cache());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(storage.legacyDirectory(), legacy());
    EXPECT_FALSE(folder.contains(u'\\'));
    // Kept: a folder removed behind its back is not rebuilt by this call...
    QDir(folder).removeRecursively();
    EXPECT_EQ(runTask(storage.cacheDirectory()), folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // ...but createFile makes it again.
    EXPECT_EQ(runTask(storage.createFile("a/b.bin")), folder + "/a/b.bin");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(MediaCacheStorageTest, PendingDeletionsArePurgedWhenTheFolderIsPrepared) {
    const QString inRoot = QDir(root()).filePath(MediaCacheStorage::pendingDeletionName("quorvinel_images_v2"));
    const QString inTemp = QDir(temp()).filePath(".quorvinel_images_v2.delete_pending_1_1");
    const QString unrelated = QDir(root()).filePath(".other.delete_pending_1_1");
    test::writeFileBytes(inRoot + "/x/file", "1");
    test::writeFileBytes(inTemp + "/file", "1");
    test::writeFileBytes(unrelated + "/file", "1");
    MediaCacheStorage storage;
    runTask(storage.cacheDirectory());
    EXPECT_FALSE(QFileInfo::exists(inRoot));
    EXPECT_FALSE(QFileInfo::exists(inTemp));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
}

TEST_F(MediaCacheStorageTest, PendingNamesCarryTheTimeAndAGrowingSequence) {
    const QString a = MediaCacheStorage::pendingDeletionName("quorvinel_images_v2");
    const QString b = MediaCacheStorage::pendingDeletionName("quorvinel_images_v2");
    EXPECT_TRUE(a.startsWith(".quorvinel_images_v2.delete_pending_")) << a.toStdString();
    const QStringList pa = a.mid(36).split('_');
    const QStringList pb = b.mid(36).split('_');
    ASSERT_EQ(pa.size(), 2);
    ASSERT_EQ(pb.size(), 2);
    EXPECT_GT(pa[0].toLongLong(), 1'600'000'000'000'000LL);  // microseconds
    EXPECT_EQ(pb[1].toLongLong(), pa[1].toLongLong() + 1);
}

TEST_F(MediaCacheStorageTest, TheLegacyFolderMovesOverByteForByte) {
    test::writeFileBytes(legacy() + "/one.jpg", "first");
    test::writeFileBytes(legacy() + "/deep/two.bin", QByteArray(5000, 'z'));
    MediaCacheStorage storage;
    runTask(storage.cacheDirectory());
    EXPECT_EQ(test::readFileBytes(cache() + "/one.jpg"), "first");
    EXPECT_EQ(test::readFileBytes(cache() + "/deep/two.bin"), QByteArray(5000, 'z'));
    EXPECT_FALSE(QFileInfo::exists(legacy()));
}

// The copying walk, when the cache folder exists already (no folder rename).
TEST_F(MediaCacheStorageTest, AMigrationIntoAnExistingFolderKeepsWhatItCannotVerify) {
    struct Case {
        const char* name;
        QByteArray target;  // present in the cache folder before; empty: absent
        bool legacyKept;
        QByteArray after;
    };
    const std::vector<Case> cases = {
        {"no target: copied", "", false, "legacy!"},
        {"same length: legacy dropped", "cached!", false, "cached!"},
        {"shorter target: incomplete", "short", true, "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(cache()).removeRecursively();
        QDir(legacy()).removeRecursively();
        QDir().mkpath(cache());
        test::writeFileBytes(legacy() + "/sub/f.bin", "legacy!");
        test::writeFileBytes(legacy() + "/other.bin", "other");
        if (!c.target.isEmpty()) test::writeFileBytes(cache() + "/sub/f.bin", c.target);
        MediaCacheStorage storage;
        runTask(storage.cacheDirectory());
        EXPECT_EQ(test::readFileBytes(cache() + "/sub/f.bin"), c.after);
        EXPECT_EQ(test::readFileBytes(cache() + "/other.bin"), "other");
        EXPECT_EQ(QFileInfo::exists(legacy() + "/sub/f.bin"), c.legacyKept);
        EXPECT_EQ(QFileInfo::exists(legacy()), c.legacyKept);
        EXPECT_FALSE(QFileInfo::exists(cache() + "/sub/f.bin.migrating"));
    }
}

TEST_F(MediaCacheStorageTest, AFileOnlyInTheLegacyFolderIsMovedOnRequest) {
    QDir().mkpath(cache());
    test::writeFileBytes(cache() + "/short.bin", "s");  // keeps the folder migration incomplete
    test::writeFileBytes(legacy() + "/short.bin", "longer");
    MediaCacheStorage storage;
    runTask(storage.cacheDirectory());
    ASSERT_TRUE(QFileInfo::exists(legacy() + "/short.bin"));
    test::writeFileBytes(legacy() + "/late.bin", "late");  // appeared after the walk
    EXPECT_EQ(runTask(storage.createFile("late.bin")), cache() + "/late.bin");
    EXPECT_EQ(test::readFileBytes(cache() + "/late.bin"), "late");
    EXPECT_FALSE(QFileInfo::exists(legacy() + "/late.bin"));
}

TEST_F(MediaCacheStorageTest, CreateFileFallsBackToTheLegacyFileWhenTheFolderCannotBeHad) {
    test::writeFileBytes(legacy() + "/a.bin", "a");
    MediaCacheStorageEnvironment env;
    env.applicationSupport = [] { return QString(); };  // no data folder
    MediaCacheStorage storage(env);
    EXPECT_EQ(runTask(storage.createFile("a.bin")), legacy() + "/a.bin");
    try {
        runTask(storage.createFile("missing.bin"));
        FAIL();
    } catch (const FileSystemException& e) {
        EXPECT_EQ(e.message(), "No application data folder");
    }
}

TEST_F(MediaCacheStorageTest, PathsThatLeaveTheFolderAreRefused) {
    MediaCacheStorage storage;
    for (const char* path : {"/etc/passwd", "../x", "a/../../x", "..\\x", ""}) {
        SCOPED_TRACE(path);
        try {
            runTask(storage.createFile(QString::fromLatin1(path)));
            FAIL();
        } catch (const FileSystemException& e) {
            EXPECT_EQ(e.message(), "Unable to resolve persistent media cache storage");
            EXPECT_EQ(e.path(), QString::fromLatin1(path));
        }
    }
}

TEST_F(MediaCacheStorageTest, DeleteAllRemovesBothFoldersAndTheNextCallBuildsAgain) {
    MediaCacheStorage storage;
    runTask(storage.cacheDirectory());
    test::writeFileBytes(cache() + "/a/b.bin", "12345");
    test::writeFileBytes(legacy() + "/c.bin", "123");
    EXPECT_EQ(runTask(storage.sizeInBytes()), 8);
    runTask(storage.deleteAll());
    EXPECT_FALSE(QFileInfo::exists(cache()));
    EXPECT_FALSE(QFileInfo::exists(legacy()));
    EXPECT_TRUE(QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(runTask(storage.sizeInBytes()), 0);
    runTask(storage.cacheDirectory());
    EXPECT_TRUE(QFileInfo(cache()).isDir());
}

TEST_F(MediaCacheStorageTest, ARefusedRenameFailsAndTheFilesStay) {
    MediaCacheStorageEnvironment env;
    env.renameFolder = [](const QString&, const QString&, QString* error) {
        *error = QStringLiteral("Device or resource busy");
        return false;
    };
    MediaCacheStorage storage(env);
    runTask(storage.cacheDirectory());
    test::writeFileBytes(cache() + "/a.bin", "a");
    EXPECT_EQ(failureText(storage.deleteAll()), "Could not detach media cache for deletion: Device or resource busy");
    EXPECT_EQ(test::readFileBytes(cache() + "/a.bin"), "a");
}

TEST_F(MediaCacheStorageTest, AFolderThatWillNotGoFailsAfterThreeAttempts) {
    int attempts = 0;
    MediaCacheStorageEnvironment env;
    env.removeFolder = [&](const QString&) {
        ++attempts;
        return false;
    };
    MediaCacheStorage storage(env);
    runTask(storage.cacheDirectory());
    EXPECT_EQ(failureText(storage.deleteAll()), "Media cache deletion is incomplete: could not delete every entry");
    EXPECT_EQ(attempts, 3);
    // Detached under its pending name, which the next preparation purges.
    EXPECT_FALSE(QFileInfo::exists(cache()));
    MediaCacheStorage next;
    runTask(next.cacheDirectory());
    QStringList left = QDir(root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"quorvinel_images_v2"});
}

TEST_F(MediaCacheStorageTest, SizeCountsMissingFoldersAsZero) {
    MediaCacheStorage storage;
    EXPECT_EQ(runTask(storage.sizeInBytes()), 0);
    test::writeFileBytes(legacy() + "/x.bin", "xy");
    EXPECT_EQ(runTask(storage.sizeInBytes()), 2);
}

}  // namespace
}  // namespace quorvinel
