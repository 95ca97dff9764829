#include "core/apiclient/screen_cache.h"
#include "core/boot/boot_service_hooks.h"
#include "core/boot/cache_version_check.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

}  // namespace
}  // namespace quorvinel
