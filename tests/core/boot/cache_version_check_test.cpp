#include "core/apiclient/screen_cache.h"
#include "core/boot/boot_service_hooks.h"
#include "core/boot/cache_version_check.h"
#include "core/downloads/offline_download_store.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvinel {
namespace {

using test::runTask;

class CacheVersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        store = runTask(PreferencesStore::instance());
        BootServiceHooks::instance().hasLegacyDownloads = [this] {
            ++legacyAsked;
            return Task<bool>::fromValue(legacy);
        };
    }
    void TearDown() override {
        BootServiceHooks::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    static QString cacheFolder() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(ScreenCache::kFolder);
    }
    static void putCachedReply() {
        QDir().mkpath(cacheFolder() + "/rest");
        QFile file(cacheFolder() + "/rest/x.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    void stored(qint64 code, const QString& name) {
        runTask(store->setInt(kLastCacheVersionCodeKey, code));
        runTask(store->setString(kLastCacheVersionNameKey, name));
    }

    test::TempAppData appData;
    std::shared_ptr<PreferencesStore> store;
    bool legacy = true;
    int legacyAsked = 0;
};

TEST_F(CacheVersionCheckTest, AFirstStartStoresTheVersionAndClearsNothing) {
    putCachedReply();
    runTask(checkCacheVersion({" 1.1.3 ", "12"}));
    EXPECT_TRUE(QDir(cacheFolder()).exists());
    EXPECT_EQ(store->getInt(kLastCacheVersionCodeKey), 12);
    EXPECT_EQ(store->getString(kLastCacheVersionNameKey), "1.1.3");
    EXPECT_EQ(legacyAsked, 0);
}

TEST_F(CacheVersionCheckTest, ANewBuildClearsTheReplyCache) {
    stored(11, "1.1.2");
    putCachedReply();
    runTask(checkCacheVersion({"1.1.3", "12"}));
    EXPECT_FALSE(QDir(cacheFolder()).exists());
    EXPECT_EQ(store->getInt(kLastCacheVersionCodeKey), 12);

    putCachedReply();
    runTask(checkCacheVersion({"", "12"}));
    EXPECT_TRUE(QDir(cacheFolder()).exists());
    EXPECT_EQ(store->getString(kLastCacheVersionNameKey), "1.1.3");
}

TEST_F(CacheVersionCheckTest, AnUpgradeFromALegacyVersionAsksForTheDownloadsNotice) {
    stored(4, "1.0.4");
    runTask(checkCacheVersion({"1.1.3", "12"}));
    EXPECT_EQ(store->getBool(kLegacyDownloadsNoticeRequiredKey), true);

    runTask(store->remove(kLegacyDownloadsNoticeRequiredKey));
    stored(4, "1.0.4");
    runTask(store->setBool(kLegacyDownloadsNoticeShownKey, true));
    runTask(checkCacheVersion({"1.1.3", "12"}));
    EXPECT_FALSE(store->containsKey(kLegacyDownloadsNoticeRequiredKey));
    EXPECT_EQ(legacyAsked, 1);
}

TEST_F(CacheVersionCheckTest, FailingHooksNeverFailTheStep) {
    stored(4, "1.0.4");
    BootServiceHooks::instance().mediaCacheEnsureDirectory = []() -> Task<void> {
        throw MessageException("disk full");
    };
    BootServiceHooks::instance().hasLegacyDownloads = [] {
        return Task<bool>::fromError(std::make_exception_ptr(MessageException("broken registry")));
    };
    runTask(checkCacheVersion({"1.1.3", "not a number"}));
    EXPECT_FALSE(store->containsKey(kLegacyDownloadsNoticeRequiredKey));
    EXPECT_EQ(store->getInt(kLastCacheVersionCodeKey), 0);
}

// One start of the check per row, on a fresh app-data root whose downloads
// registry holds one episode of the given schema version.
TEST(CacheVersionCheckTable, FollowsTheStoredVersionAcrossStarts) {
    using Value = std::optional<PreferenceValue>;
    struct Row {
        const char* label;
        Value storedCode;
        Value storedName;
        AppVersionInfo running;
        qint64 schema = 105;  // of the one downloaded episode
        bool noticeShown = false;
        bool failingMediaCache = false;
        bool documentsBlocked = false;
        // Expected:
        bool cleared = false;
        bool noticeRequired = false;
        qint64 code = 0;
        Value name;
    };
    const auto i = [](qint64 v) { return Value(PreferenceValue(v)); };
    const auto s = [](const char* v) { return Value(PreferenceValue(QString::fromUtf8(v))); };
    const AppVersionInfo v113{"1.1.3", "12"};
    const AppVersionInfo v111{"1.1.1", "8"};
    const AppVersionInfo v105{"1.0.5", "5"};
    const Row rows[] = {
        {.label = "first start", .running = v113, .schema = 100, .code = 12, .name = s("1.1.3")},
        {.label = "same build", .storedCode = i(12), .storedName = s("1.1.3"), .running = v113, .schema = 100,
         .code = 12, .name = s("1.1.3")},
        {.label = "7 to 8", .storedCode = i(7), .storedName = s("1.1.0"), .running = v111, .cleared = true,
         .code = 8, .name = s("1.1.1")},
        {.label = "4 to 5 with a legacy download", .storedCode = i(4), .storedName = s("1.0.4"), .running = v105,
         .schema = 100, .cleared = true, .noticeRequired = true, .code = 5, .name = s("1.0.5")},
        {.label = "4 to 5, notice already shown", .storedCode = i(4), .storedName = s("1.0.4"), .running = v105,
         .schema = 100, .noticeShown = true, .cleared = true, .code = 5, .name = s("1.0.5")},
        {.label = "4 to 5 with a current download", .storedCode = i(4), .storedName = s("1.0.4"),
         .running = v105, .cleared = true, .code = 5, .name = s("1.0.5")},
        {.label = "name 1.0.4 with code 0 to 12", .storedCode = i(0), .storedName = s("1.0.4"), .running = v113,
         .schema = 100, .noticeRequired = true, .code = 12, .name = s("1.1.3")},
        {.label = "name with build metadata", .storedName = s("1.0.4+17"), .running = v113, .schema = 100,
         .noticeRequired = true, .code = 12, .name = s("1.1.3")},
        {.label = "prefixed pre-release name", .storedName = s("v1.0.5-beta"), .running = v113, .schema = 100,
         .code = 12, .name = s("1.1.3")},
        {.label = "empty current name", .storedCode = i(11), .storedName = s("1.1.2"), .running = {"  ", "12"},
         .cleared = true, .code = 12, .name = s("1.1.2")},
        {.label = "non-numeric build after 7", .storedCode = i(7), .storedName = s("1.1.0"),
         .running = {"1.1.1", "abc"}, .cleared = true, .code = 0, .name = s("1.1.1")},
        {.label = "non-numeric build again", .storedCode = i(0), .storedName = s("1.1.1"),
         .running = {"1.1.1", "abc"}, .code = 0, .name = s("1.1.1")},
        {.label = "wrong-typed stored code", .storedCode = s("7"), .storedName = s("1.1.0"), .running = v111,
         .code = 8, .name = s("1.1.1")},
        {.label = "wrong-typed stored name", .storedCode = i(7), .storedName = i(3), .running = {"", "8"},
         .cleared = true, .code = 8, .name = i(3)},
        {.label = "failing media cache", .storedCode = i(7), .storedName = s("1.1.0"), .running = v111,
         .failingMediaCache = true, .cleared = true, .code = 8, .name = s("1.1.1")},
        {.label = "unusable documents folder", .storedCode = i(7), .storedName = s("1.1.0"), .running = v111,
         .documentsBlocked = true, .code = 8, .name = s("1.1.1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        test::TempAppData appData;
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        auto store = runTask(PreferencesStore::instance());
        const auto put = [&](const char* key, const Value& value) {
            if (value) ASSERT_TRUE(runTask(store->setValue(value->type(), key, *value)));
        };
        put(kLastCacheVersionCodeKey, row.storedCode);
        put(kLastCacheVersionNameKey, row.storedName);
        if (row.noticeShown) runTask(store->setBool(kLegacyDownloadsNoticeShownKey, true));
        runTask(store->setString(OfflineDownloadStore::kEntriesKey,
                                 QStringLiteral(R"([{"anime_id":1,"episode_index":0,"local_path":"/v",)"
                                                R"("download_schema_version":%1}])")
                                     .arg(row.schema)));

        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString replies = QDir(documents).filePath(ScreenCache::kFolder);
        if (row.documentsBlocked) {
            // A plain file where the documents folder should be.
            QFile blocker(documents);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(replies + "/rest"));
            QFile reply(replies + "/rest/x.json");
            ASSERT_TRUE(reply.open(QIODevice::WriteOnly));
        }
        // The media cache comes first: the replies are still there then.
        std::optional<bool> repliesAtPreparation;
        BootServiceHooks::instance().mediaCacheEnsureDirectory = [&]() -> Task<void> {
            repliesAtPreparation = QFileInfo::exists(replies);
            if (row.failingMediaCache) throw MessageException("Unable to create cache folder");
            co_return;
        };

        Task<void> check = checkCacheVersion(row.running);
        ASSERT_TRUE(test::spinUntil([&] { return check.isReady(); }));
        EXPECT_FALSE(check.hasError());

        EXPECT_EQ(repliesAtPreparation, !row.documentsBlocked);
        if (!row.documentsBlocked) EXPECT_EQ(QFileInfo::exists(replies), !row.cleared);
        EXPECT_EQ(store->get(kLegacyDownloadsNoticeRequiredKey),
                  row.noticeRequired ? Value(PreferenceValue(true)) : Value());
        EXPECT_EQ(store->get(kLastCacheVersionCodeKey), Value(PreferenceValue(row.code)));
        EXPECT_EQ(store->get(kLastCacheVersionNameKey), row.name);
        BootServiceHooks::resetForTesting();
        OfflineDownloadStore::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
}

}  // namespace
}  // namespace quorvinel
