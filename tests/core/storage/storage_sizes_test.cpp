#include "core/storage/storage_sizes.h"

#include "storage_test_support.h"

#include "core/prefs/fake_preferences_platform.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::writeBytes;

qint64 utf8(const QString& text) { return text.toUtf8().size(); }

class StorageSizesTest : public test::StorageTestBase {};

TEST_F(StorageSizesTest, EachSizeCountsOnlyItsOwnFamily) {
    writeBytes(cacheFolder() + "/ab/file.bin", 100);
    writeBytes(test::tempFolder() + "/quorvinel_images_v2/legacy.bin", 10);
    writeBytes(test::tempFolder() + "/quorvinel_images_v2.db", 7);
    writeBytes(test::dataFolder() + "/quorvinel_images_v2.json", 3);
    // Another program's cache in the shared temporary folder is not ours.
    writeBytes(test::tempFolder() + "/libCachedImageData/other.bin", 50);
    writeBytes(test::documentsFolder() + "/screen_cache/catalog/a.json", 30);
    writeBytes(test::documentsFolder() + "/screen_cache/home/deep/b.json", 12);

    signIn(5);
    put("last_position_scope_u5_12_1", qint64(42));
    put("episode_completed_scope_u5_12_1", true);
    put("pm_recent_users_v1", QStringLiteral("ёж"));
    put("dialog_pins_v1", QStringList{"a"});
    put("last_position_scope_u6_12_1", qint64(99));     // another user's episode
    put("last_position_scope_guest_12_1", qint64(99));  // the guest's
    put("last_position_12_1", qint64(99));              // unscoped legacy
    put(RecentlyViewedStore::animeListKey(u"u5"), QStringLiteral("[1]"));
    put(RecentlyViewedStore::animeListKey(u"guest"), QStringLiteral("[1,2,3]"));

    const StorageSizes sizes = runTask(measureStorageSizes());
    EXPECT_TRUE(sizes.failed.isEmpty());
    EXPECT_EQ(sizes.imageCache, 120);
    EXPECT_EQ(sizes.screenCache, 42);
    EXPECT_EQ(sizes.history, utf8("last_position_scope_u5_12_1") + 2 + utf8("episode_completed_scope_u5_12_1") + 4 +
                                 utf8("pm_recent_users_v1") + 4 + utf8("dialog_pins_v1") + 5);
    EXPECT_EQ(sizes.recentlyViewed, utf8("recent_viewed_anime_v1_scope_u5") + 3);
}

TEST_F(StorageSizesTest, NothingStoredCountsZero) {
    const StorageSizes sizes = runTask(measureStorageSizes());
    EXPECT_TRUE(sizes.failed.isEmpty());
    EXPECT_EQ(sizes.total(), 0);
}

TEST_F(StorageSizesTest, OneFailingSizeLeavesTheOthersStanding) {
    writeBytes(cacheFolder() + "/file.bin", 9);
    writeBytes(test::documentsFolder() + "/screen_cache/a.json", 4);
    auto broken = std::make_shared<test::FakePreferencesPlatform>();
    broken->failingGetAlls = 1000;
    PreferencesStore::resetInstanceForTesting([broken] { return broken; });

    const StorageSizes sizes = runTask(measureStorageSizes());
    EXPECT_EQ(sizes.imageCache, 9);
    EXPECT_EQ(sizes.screenCache, 4);
    EXPECT_EQ(sizes.history, 0);
    EXPECT_EQ(sizes.recentlyViewed, 0);
    EXPECT_EQ(sizes.failed, QStringList({"historySize", "recentlyViewedSize"}));
    PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
}

TEST(StorageSizesHistoryRule, ScopedFamiliesAndEveryUsersMessageCaches) {
    const struct {
        const char* key;
        const char* scope;
        bool counted;
    } cases[] = {
        {"last_episode_scope_u7_12", "u7", true},
        {"last_position_scope_u7_12_1", "u7", true},
        {"episode_completed_scope_guest_3_1", "guest", true},
        {"last_position_scope_u71_12_1", "u7", false},
        {"last_position_12_1", "u7", false},
        {"pm_recent_users_v1.u3", "u7", true},  // the message caches carry no scope
        {"pm_recent_users_v1.u7", "u7", true},
        {"dialog_pins_v1", "guest", true},
        {"recent_viewed_anime_v1_scope_u7", "u7", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWatchHistoryKey(c.key, c.scope), c.counted) << c.key;
}

}  // namespace
}  // namespace quorvinel
