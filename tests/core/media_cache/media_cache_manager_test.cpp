#include "core/boot/boot_service_hooks.h"
#include "core/boot/cache_version_check.h"
#include "core/media_cache/image_cache_metadata_repository.h"
#include "core/media_cache/media_cache_manager.h"
#include "core/media_cache/non_evicting_cache_repository.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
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
using test::TestHttpReply;

TestHttpReply image(const QByteArray& body, QList<QPair<QByteArray, QByteArray>> headers = {}) {
    TestHttpReply reply;
    reply.body = body;
    reply.contentType = "image/png";
    reply.headers = std::move(headers);
    return reply;
}

TestHttpReply plain(int status, const QByteArray& body, const QByteArray& type = "text/plain") {
    TestHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = type;
    return reply;
}

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

class MediaCacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        metadata = std::make_shared<ImageCacheMetadataRepository>(ImageCacheMetadataOptions{
            {}, std::chrono::milliseconds(3000), {}, [this](std::exception_ptr e, const QString&) {
                reports << errorTextForm(e);
            }});
        storage = std::make_shared<MediaCacheStorage>();
        manager = std::make_unique<MediaCacheManager>(
            MediaCacheConfig{}, std::make_shared<NonEvictingCacheRepository>(metadata), storage);
    }
    QString url(const QByteArray& path) const { return server.baseUrl() + QString::fromLatin1(path); }
    QString cacheFolder() const { return runTask(storage->cacheDirectory()); }
    QStringList cachedFiles() const {
        QStringList files;
        QDirIterator walk(cacheFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext()) files << QFileInfo(walk.next()).fileName();
        return files;
    }

    test::TempAppData appData;
    test::TestHttpServer server;
    std::shared_ptr<ImageCacheMetadataRepository> metadata;
    std::shared_ptr<MediaCacheStorage> storage;
    std::unique_ptr<MediaCacheManager> manager;
    QStringList reports;
};

TEST_F(MediaCacheManagerTest, TwoCallsForOneKeyShareOneDownload) {
    TestHttpReply slow = image("picture-bytes");
    slow.delayMs = 100;
    server.route("/p.png", slow);
    Task<CachedMediaFile> first = manager->getFile(url("/p.png"));
    Task<CachedMediaFile> second = manager->getFile(url("/p.png"));
    const CachedMediaFile a = runTask(first);
    const CachedMediaFile b = runTask(second);
    EXPECT_EQ(server.requestCount("/p.png"), 1);
    EXPECT_EQ(a.path, b.path);
    EXPECT_TRUE(a.fromNetwork);
    EXPECT_EQ(test::readFileBytes(a.path), "picture-bytes");
    // Our own name: a hash of the key, inside the cache folder.
    EXPECT_EQ(QFileInfo(a.path).fileName(), MediaCacheManager::fileNameForKey(url("/p.png")));
    EXPECT_EQ(QFileInfo(a.path).absolutePath(), cacheFolder());
    const auto record = metadata->get(url("/p.png"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->length, 13);
    // Once it has finished, the next call asks the server again.
    runTask(manager->getFile(url("/p.png")));
    EXPECT_EQ(server.requestCount("/p.png"), 2);
}

TEST_F(MediaCacheManagerTest, AStoredEntityTagGetsA304AndTheFileStays) {
    server.routeSequence("/e.png", {image("v1", {{"ETag", "\"abc\""}, {"Cache-Control", "max-age=60"}}),
                                    [] {
                                        TestHttpReply notModified;
                                        notModified.status = 304;
                                        notModified.contentType = {};
                                        notModified.headers = {{"Cache-Control", "public, max-age=7200"}};
                                        return notModified;
                                    }()});
    const CachedMediaFile first = runTask(manager->getFile(url("/e.png"), QStringLiteral("key-e")));
    EXPECT_NEAR(double(first.validTillMs), double(nowMs() + 60'000), 5000);
    EXPECT_EQ(metadata->get("key-e")->eTag, "\"abc\"");
    const CachedMediaFile second = runTask(manager->getFile(url("/e.png"), QStringLiteral("key-e")));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].headers.value("if-none-match"), "\"abc\"");
    EXPECT_FALSE(server.requests()[0].headers.contains("if-none-match"));
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(test::readFileBytes(second.path), "v1");
    EXPECT_FALSE(second.fromNetwork);
    EXPECT_NEAR(double(second.validTillMs), double(nowMs() + 7'200'000), 5000);
    EXPECT_EQ(metadata->get("key-e")->validTillMs, second.validTillMs);
}

TEST_F(MediaCacheManagerTest, ValidityComesFromCacheControlThenExpires) {
    EXPECT_EQ(mediaValidTill("max-age=10", "", 1000), 11'000);
    EXPECT_EQ(mediaValidTill("", "Wed, 21 Oct 2015 07:28:00 GMT", 0), 1445412480000);
    EXPECT_EQ(mediaValidTill("no-store", "garbage", 0), 7LL * 24 * 3600 * 1000);
}

// A failed download fails the call and leaves no file and no record; an
// earlier copy of the key stays whole.
TEST_F(MediaCacheManagerTest, AFailedDownloadLeavesNoFile) {
    struct Case {
        const char* name;
        TestHttpReply reply;
    };
    TestHttpReply html = plain(500, "<html><body>Server error</body></html>", "text/html");
    TestHttpReply dropped;
    dropped.drop = true;
    const std::vector<Case> cases = {
        {"404", plain(404, "missing")},
        {"500 page", html},
        {"dropped", dropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QByteArray(QByteArray("/f_") + c.name).replace(' ', '_');
        server.route(path, c.reply);
        EXPECT_THROW(runTask(manager->getFile(url(path))), AppException);
        EXPECT_FALSE(metadata->get(url(path)));
    }
    EXPECT_TRUE(cachedFiles().isEmpty()) << cachedFiles().join(",").toStdString();

    server.routeSequence("/kept.png", {image("whole"), plain(500, "x")});
    const CachedMediaFile kept = runTask(manager->getFile(url("/kept.png")));
    try {
        runTask(manager->getFile(url("/kept.png")));
        FAIL();
    } catch (const MediaDownloadHttpException& e) {
        EXPECT_EQ(e.statusCode(), 500);
    }
    EXPECT_EQ(test::readFileBytes(kept.path), "whole");
    EXPECT_EQ(cachedFiles(), QStringList{QFileInfo(kept.path).fileName()});
}

TEST_F(MediaCacheManagerTest, FileNamesNeverComeFromTheAddress) {
    server.setHandler([](const test::TestHttpRequest&) { return image("x"); });
    const CachedMediaFile file = runTask(manager->getFile(url("/a/..%2F..%2Fevil.sh?name=../../x")));
    EXPECT_EQ(QFileInfo(file.path).absolutePath(), cacheFolder());
    EXPECT_EQ(QFileInfo(file.path).fileName().size(), 64);
    EXPECT_FALSE(file.path.contains(u'\\'));
}

TEST_F(MediaCacheManagerTest, GetFileFromCacheAnswersFromTheRecordAlone) {
    EXPECT_FALSE(runTask(manager->getFileFromCache("none")));
    server.route("/c.png", image("c"));
    const CachedMediaFile file = runTask(manager->getFile(url("/c.png"), QStringLiteral("k")));
    QFile::remove(file.path);
    const auto cached = runTask(manager->getFileFromCache("k"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->path, file.path);  // the file is gone; the caller checks
    EXPECT_EQ(cached->validTillMs, file.validTillMs);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(AppAssetCacheKey, MapsAssetsOfEveryHostToOneKey) {
    struct Case {
        const char* address;
        std::optional<QString> key;
    };
    const std::vector<Case> cases = {
        {"https://a.example/app_assets/Decor/Frame.webp", "quorvinel_app_asset_v1:/app_assets/Decor/Frame.webp"},
        {"  https://b.example:8443/base/APP_ASSETS/Decor/Frame.webp?v=2 ",
         "quorvinel_app_asset_v1:/APP_ASSETS/Decor/Frame.webp?v=2"},
        {"https://c.example/app_assets/x.png?", "quorvinel_app_asset_v1:/app_assets/x.png?"},
        {"/app_assets/Decor/Frame.webp", std::nullopt},
        {"app_assets/x.png", std::nullopt},
        {"https://a.example/images/x.png", std::nullopt},
        {"https://a.example/app_assetsx/y.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(appAssetCacheKey(QString::fromLatin1(c.address)), c.key);
    }
    EXPECT_EQ(appAssetCacheKey("https://m1.example/app_assets/p.png?q=1"),
              appAssetCacheKey("http://m2.example/app_assets/p.png?q=1"));
}

// The boot step at 90 % prepares the folders of the process cache: the
// legacy folder moves over and pending deletions go.
TEST(PersistentMediaCacheBoot, TheCacheVersionStepPreparesTheFolders) {
    test::TempAppData appData;
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
    PersistentMediaCache::registerStartupHooks();
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString legacy = QDir(temp).filePath("quorvinel_images_v2");
    test::writeFileBytes(legacy + "/a1b2", "legacy picture");
    test::writeFileBytes(legacy + "/sub/c3", QByteArray(70000, 'q'));
    const QString root = QDir(appData.appDataPath()).filePath("quorvinel_persistent_media_cache");
    const QString pending = root + "/.quorvinel_images_v2.delete_pending_1765000000000000_3";
    test::writeFileBytes(pending + "/old", "old");

    runTask(checkCacheVersion(AppVersionInfo{"2.0.0", "200"}));

    const QString cache = root + "/quorvinel_images_v2";
    EXPECT_EQ(test::readFileBytes(cache + "/a1b2"), "legacy picture");
    EXPECT_EQ(test::readFileBytes(cache + "/sub/c3"), QByteArray(70000, 'q'));
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_FALSE(QFileInfo::exists(pending));
    QDirIterator walk(appData.root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) EXPECT_FALSE(walk.next().contains(u'\\'));

    // A failing preparation does not stop the step.
    BootServiceHooks::instance().mediaCacheEnsureDirectory = []() -> Task<void> {
        throw FileSystemException("Unable to resolve persistent media cache storage", "x");
        co_return;
    };
    runTask(checkCacheVersion(AppVersionInfo{"2.0.1", "201"}));
    auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getInt(QString::fromLatin1(kLastCacheVersionCodeKey)), 201);
    BootServiceHooks::resetForTesting();
    PersistentMediaCache::resetForTesting();
    PreferencesStore::resetInstanceForTesting();
}

}  // namespace
}  // namespace quorvinel
