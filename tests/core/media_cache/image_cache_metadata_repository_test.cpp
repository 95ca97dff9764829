#include "core/media_cache/image_cache_metadata_repository.h"
#include "core/media_cache/media_cache_manager.h"
#include "core/media_cache/non_evicting_cache_repository.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <mutex>

namespace quorvinel {
namespace {

using test::runTask;
using namespace std::chrono_literals;

QByteArray recordText(qint64 id, const QString& key, const QString& path = {}) {
    MediaCacheRecord record;
    record.id = id;
    record.url = QStringLiteral("https://img.example/") + key;
    record.key = key;
    record.relativePath = path.isEmpty() ? QStringLiteral("f") + QString::number(id) : path;
    record.validTillMs = 1000;
    record.touchedMs = 5;
    return dumpJsonBytes(record.toJson());
}

MediaCacheRecord freshRecord(const QString& key) {
    MediaCacheRecord record;
    record.url = QStringLiteral("https://img.example/") + key;
    record.key = key;
    record.relativePath = key + QStringLiteral(".bin");
    record.validTillMs = 2000;
    return record;
}

class ImageCacheMetadataRepositoryTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageCacheMetadataRepository> makeRepository(
        std::function<bool(const QString&, const QByteArray&)> writeFile = {}) {
        ImageCacheMetadataOptions options;
        options.writeFile = std::move(writeFile);
        options.reportFailure = [this](std::exception_ptr error, const QString& context) {
            reports.append(context + QStringLiteral(" | ") + errorTextForm(error));
        };
        return std::make_unique<ImageCacheMetadataRepository>(std::move(options));
    }
    QString path() const { return QDir(appData.appDataPath()).filePath("quorvinel_images_v2.json"); }

    // Lets the pending save fire and its write finish.
    void settle(ImageCacheMetadataRepository& repository) {
        clock.advance(3s);
        runTask(repository.whenWritesIdle());
    }

    test::TempAppData appData;
    test::FakeClock clock;
    QStringList reports;
};

TEST_F(ImageCacheMetadataRepositoryTest, MetadataFileSitsInTheDataFolderUnderItsOwnName) {
    auto repository = makeRepository();
    EXPECT_EQ(repository->metadataPath(), path());
    EXPECT_FALSE(repository->metadataPath().contains(u'\\'));
}

// Which companion a broken metadata file is replaced by.
TEST_F(ImageCacheMetadataRepositoryTest, OpeningFallsBackToTheFirstCompanionThatLoads) {
    struct Case {
        const char* name;
        QByteArray file, tmp, bak;  // empty: absent
        QStringList keys;           // loaded
        bool reported;
        QByteArray fileAfter;  // expected content in place; empty: absent
    };
    const QByteArray good = "[" + recordText(1, "a") + "]";
    const QByteArray other = "[" + recordText(2, "b") + "]";
    const std::vector<Case> cases = {
        {"object instead of a list, tmp loads", "{\"a\":1}", good, {}, {"a"}, false, good},
        {"truncated tmp, bak loads", "", good.left(good.size() - 5), other, {"b"}, false, other},
        {"file loads, companions ignored", good, other, other, {"a"}, false, good},
        {"nothing loads", "[{", "nope", "{}", {}, true, "[{"},
        {"nothing at all", "", "", "", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", ".tmp", ".bak"}) QFile::remove(path() + suffix);
        if (!c.file.isEmpty()) test::writeFileBytes(path(), c.file);
        if (!c.tmp.isEmpty()) test::writeFileBytes(path() + ".tmp", c.tmp);
        if (!c.bak.isEmpty()) test::writeFileBytes(path() + ".bak", c.bak);
        reports.clear();
        auto repository = makeRepository();
        EXPECT_TRUE(runTask(repository->open()));
        QStringList keys;
        for (const QString& key : {"a", "b"}) {
            if (repository->get(key)) keys << key;
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0) << reports.join("\n").toStdString();
        if (c.reported) EXPECT_TRUE(reports[0].startsWith("while reading image cache metadata | "));
        EXPECT_EQ(test::readFileBytes(path()), c.fileAfter);
    }
}

TEST_F(ImageCacheMetadataRepositoryTest, AListThatIsNoListFailsWithItsText) {
    try {
        decodeImageCacheMetadata("{\"a\":1}");
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_EQ(e.message(), "Image cache metadata must be a list.");
    }
    test::writeFileBytes(path(), "{}");
    auto repository = makeRepository();
    runTask(repository->open());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("Image cache metadata must be a list.")) << reports[0].toStdString();
}

TEST_F(ImageCacheMetadataRepositoryTest, LoadingSkipsMalformedObjectsAndKeepsTheLaterOfADuplicate) {
    const QByteArray list = "[" + recordText(3, "dup") + "," + recordText(7, "dup") + ","  // same key
                            + recordText(9, "x") + "," + recordText(9, "y") + ","        // same id
                            + R"({"_id":"11","url":"u","relativePath":"p","validTill":1,"touched":1},)"
                            + R"({"_id":12,"url":"u","relativePath":"p","validTill":"1","touched":1},)"
                            + R"({"_id":13,"url":"u","relativePath":"p","validTill":1,"touched":1,"eTag":5},)"
                            + R"({"url":"u","key":"noid","relativePath":"p","validTill":1,"touched":1},)"
                            + recordText(14, "abs", "/etc/passwd") + "," + recordText(15, "up", "a/../../x") + ","
                            + recordText(16, "win", "..\\x") + ","
                            + R"({"_id":20,"url":"https://k/","relativePath":"ok","validTill":1,"touched":0,"key":null,"length":null},)"
                            + R"(5, "text"])";
    test::writeFileBytes(path(), list);
    auto repository = makeRepository();
    runTask(repository->open());
    EXPECT_EQ(repository->get("dup")->id, 7);
    EXPECT_FALSE(repository->get("x"));
    EXPECT_EQ(repository->get("y")->id, 9);
    EXPECT_FALSE(repository->get("u"));
    EXPECT_FALSE(repository->get("noid"));
    EXPECT_FALSE(repository->get("abs"));
    EXPECT_FALSE(repository->get("up"));
    EXPECT_FALSE(repository->get("win"));
    ASSERT_TRUE(repository->get("https://k/"));  // the url is the key
    EXPECT_EQ(repository->recordCount(), 3);
    EXPECT_EQ(repository->lastId(), 20);
    // The stale ids are gone: deleting them removes nothing.
    EXPECT_EQ(repository->remove(3), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ImageCacheMetadataRepositoryTest, InsertTakesTheLastIdPlusOneAndTheArgumentErrorsAreExact) {
    auto empty = makeRepository();
    runTask(empty->open());
    EXPECT_EQ(empty->insert(freshRecord("a")).id, 1);

    test::writeFileBytes(path(), "[" + recordText(40, "old") + "]");
    auto loaded = makeRepository();
    runTask(loaded->open());
    const MediaCacheRecord stored = loaded->insert(freshRecord("new"));
    EXPECT_EQ(stored.id, 41);
    EXPECT_EQ(stored.touchedMs, std::chrono::floor<std::chrono::milliseconds>(clock.now().time_since_epoch()).count());

    MediaCacheRecord withId = freshRecord("b");
    withId.id = 5;
    try {
        loaded->insert(withId);
        FAIL();
    } catch (const PreconditionError& e) {
        EXPECT_EQ(e.message(), "Inserted objects shouldn't have an existing id.");
    }
    try {
        loaded->update(freshRecord("c"));
        FAIL();
    } catch (const PreconditionError& e) {
        EXPECT_EQ(e.message(), "Updated objects should have an existing id.");
    }
    // An update with a higher id raises the last id; one under another key replaces it.
    withId.id = 100;
    EXPECT_EQ(loaded->update(withId), 1);
    EXPECT_EQ(loaded->insert(freshRecord("d")).id, 101);
    MediaCacheRecord moved = freshRecord("moved");
    moved.id = 100;
    loaded->update(moved);
    EXPECT_FALSE(loaded->get("b"));
    EXPECT_EQ(loaded->get("moved")->id, 100);
}

TEST_F(ImageCacheMetadataRepositoryTest, ChangesWithinTheQuietPeriodMakeOneWrite) {
    auto repository = makeRepository();
    runTask(repository->open());
    for (int i = 0; i < 10; ++i) {
        repository->insert(freshRecord(QString::number(i)));
        clock.advance(200ms);
    }
    clock.advance(2700ms);  // 2.9 s after the last insert
    runTask(repository->whenWritesIdle());
    EXPECT_EQ(repository->writesStarted(), 0);
    EXPECT_FALSE(QFileInfo::exists(path()));
    clock.advance(100ms);
    runTask(repository->whenWritesIdle());
    EXPECT_EQ(repository->writesStarted(), 1);
    const Json written = decodeImageCacheMetadata(test::readFileBytes(path()));
    ASSERT_EQ(written.size(), 10u);
    EXPECT_EQ(written[0]["_id"], 1);
    EXPECT_EQ(QString::fromStdString(written[0].begin().key()), "url");
    EXPECT_FALSE(QFileInfo::exists(path() + ".tmp"));

    // Removing schedules the next write; removing nothing does not.
    EXPECT_EQ(repository->removeAll({1, 2, 99}), 2);
    EXPECT_EQ(repository->removeAll({99}), 0);
    settle(*repository);
    EXPECT_EQ(repository->writesStarted(), 2);
    EXPECT_EQ(decodeImageCacheMetadata(test::readFileBytes(path())).size(), 8u);
    EXPECT_EQ(decodeImageCacheMetadata(test::readFileBytes(path() + ".bak")).size(), 10u);
}

TEST_F(ImageCacheMetadataRepositoryTest, OnlyAFileThatDecodesBecomesTheBackup) {
    test::writeFileBytes(path(), "[broken");
    test::writeFileBytes(path() + ".bak", "[" + recordText(1, "kept") + "]");
    auto repository = makeRepository();
    runTask(repository->open());  // loads the backup and puts a copy in place
    EXPECT_TRUE(repository->get("kept"));
    test::writeFileBytes(path(), "[broken");
    repository->insert(freshRecord("n"));
    settle(*repository);
    EXPECT_EQ(test::readFileBytes(path() + ".bak"), "[" + recordText(1, "kept") + "]");
    EXPECT_FALSE(QFileInfo::exists(path() + ".bak.tmp"));
    EXPECT_EQ(decodeImageCacheMetadata(test::readFileBytes(path())).size(), 2u);
}

TEST_F(ImageCacheMetadataRepositoryTest, AFullDiskKeepsTheFileAndTheBackup) {
    const QByteArray file = "[" + recordText(1, "a") + "]";
    const QByteArray backup = "[" + recordText(2, "b") + "]";
    test::writeFileBytes(path(), file);
    test::writeFileBytes(path() + ".bak", backup);
    auto repository = makeRepository([](const QString& target, const QByteArray& bytes) {
        QFile out(target);
        // Half the bytes fit, then the disk is full.
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(bytes.left(bytes.size() / 2));
        return false;
    });
    runTask(repository->open());
    repository->insert(freshRecord("c"));
    settle(*repository);
    EXPECT_EQ(test::readFileBytes(path()), file);
    EXPECT_EQ(test::readFileBytes(path() + ".bak"), backup);
    EXPECT_FALSE(QFileInfo::exists(path() + ".tmp"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("ImageCacheMetadataRepository.save | FileSystemException"));
}

TEST_F(ImageCacheMetadataRepositoryTest, ClearingWaitsForTheWriteBeforeItAndDeletesEveryCompanion) {
    test::writeFileBytes(path() + ".bak.tmp", "x");
    test::writeFileBytes(path() + ".bak", "[]");
    auto repository = makeRepository();
    runTask(repository->open());
    repository->insert(freshRecord("a"));
    clock.advance(3s);  // the write starts
    Task<void> clearing = repository->clearAll();
    runTask(clearing);
    EXPECT_EQ(repository->writesStarted(), 1);
    for (const char* suffix : {"", ".tmp", ".bak", ".bak.tmp"}) EXPECT_FALSE(QFileInfo::exists(path() + suffix)) << suffix;
    EXPECT_EQ(repository->recordCount(), 0);
    EXPECT_EQ(repository->insert(freshRecord("b")).id, 1);
}

TEST_F(ImageCacheMetadataRepositoryTest, APendingSaveIsWrittenAtQuit) {
    auto repository = makeRepository();
    runTask(repository->open());
    repository->insert(freshRecord("a"));
    repository->insert(freshRecord("b"));
    EXPECT_TRUE(repository->hasPendingSave());
    repository->flushPendingSave();
    EXPECT_FALSE(repository->hasPendingSave());
    EXPECT_EQ(decodeImageCacheMetadata(test::readFileBytes(path())).size(), 2u);
    // Nothing changed since: a second quit writes nothing.
    QFile::remove(path());
    repository->flushPendingSave();
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(ImageCacheMetadataRepositoryTest, EvictionQueriesAnswerButTheWrapperProposesNothing) {
    auto inner = std::shared_ptr<ImageCacheMetadataRepository>(makeRepository());
    runTask(inner->open());
    for (int i = 0; i < 12001; ++i) {
        inner->insert(freshRecord(QString::number(i)));
        if (i == 0) clock.advance(1ms);  // the first is the least recently touched
    }
    const QList<MediaCacheRecord> over = inner->getObjectsOverCapacity(12000);
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0].key, "0");
    EXPECT_TRUE(inner->getOldObjects(std::chrono::days(3650)).isEmpty());
    clock.advance(std::chrono::days(3651));
    EXPECT_EQ(inner->getOldObjects(std::chrono::days(3650)).size(), 12001);

    auto wrapper = std::make_shared<NonEvictingCacheRepository>(inner);
    EXPECT_TRUE(wrapper->getObjectsOverCapacity(12000).isEmpty());
    EXPECT_TRUE(wrapper->getOldObjects(std::chrono::days(3650)).isEmpty());
    MediaCacheManager manager(MediaCacheConfig{}, wrapper, std::make_shared<MediaCacheStorage>());
    EXPECT_EQ(runTask(manager.removeEvicted()), 0);
    EXPECT_EQ(inner->recordCount(), 12001);
    runTask(inner->clearAll());
}

TEST_F(ImageCacheMetadataRepositoryTest, OpeningOnceCountsLaterCalls) {
    test::writeFileBytes(path(), "[" + recordText(1, "a") + "]");
    auto repository = makeRepository();
    Task<bool> first = repository->open();
    Task<bool> second = repository->open();
    EXPECT_TRUE(runTask(first));
    EXPECT_TRUE(runTask(second));
    // A change on disk after opening is not read again.
    test::writeFileBytes(path(), "[]");
    EXPECT_TRUE(runTask(repository->open()));
    EXPECT_TRUE(repository->get("a"));
    EXPECT_EQ(repository->openCalls(), 3);
}

// A writer killed at any point leaves a metadata file (or companion) that loads.
TEST(ImageCacheMetadataRepositoryCrashSafety, AKillHalfWayLeavesAReadableCopy) {
    test::TempAppData appData;
    for (int round = 0; round < 6; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(MEDIA_CACHE_CRASH_WRITER), {appData.appDataPath()});
        ASSERT_TRUE(writer.waitForStarted());
        int committed = -1;
        int lines = 0;
        const int stopAfter = 2 + round * 3;
        while (lines < stopAfter) {
            if (!writer.canReadLine() && !writer.waitForReadyRead(60000)) break;
            while (lines < stopAfter && writer.canReadLine()) {
                const QByteArray line = writer.readLine().trimmed();
                if (line.startsWith("committed ")) committed = line.mid(10).toInt();
                ++lines;
            }
        }
        writer.kill();
        writer.waitForFinished();
        ASSERT_EQ(lines, stopAfter) << "the writer stopped talking";

        ImageCacheMetadataOptions options;
        QStringList reports;
        options.reportFailure = [&](std::exception_ptr error, const QString&) { reports << errorTextForm(error); };
        ImageCacheMetadataRepository repository(options);
        runTask(repository.open());
        EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
        // Every record the writer had committed is there (it may have gone further).
        EXPECT_GE(repository.recordCount(), committed) << "round " << round;
    }
}

}  // namespace
}  // namespace quorvinel
