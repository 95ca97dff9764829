#include "sync/device_sync_legacy.h"

#include "sync_controller_fixture.h"

namespace quorvinel {
namespace {

using test::kUser;
using test::runTask;

class DeviceSyncLegacyTest : public test::DeviceSyncFixture {
protected:
    void putInt(const QString& key, qint64 value) { runTask(prefs()->setInt(key, value)); }
    void putBool(const QString& key, bool value) { runTask(prefs()->setBool(key, value)); }
    void putString(const QString& key, const QString& value) { runTask(prefs()->setString(key, value)); }
    // "index:position" per record of the title, in order.
    QStringList recordsOf(qint64 animeId, int* skipped = nullptr) {
        QStringList out;
        for (const DeviceSyncProgressItem& item : buildLegacyEpisodeRecords(*prefs(), test::kAt, skipped)) {
            if (item.animeId != animeId) continue;
            EXPECT_EQ(item.updatedAtMs, test::kAt);
            out << QStringLiteral("%1:%2").arg(item.episodeArrayIndex.value_or(-1)).arg(item.positionSeconds);
        }
        return out;
    }
};

TEST(DeviceSyncLegacyKeys, FamiliesAndTheirScopedForms) {
    const struct {
        const char* key;
        const char* scoped;  // nullptr: not an old episode key
    } cases[] = {
        {"last_episode_12", "last_episode_scope_u7_12"},
        {"last_episode_12_continue", "last_episode_scope_u7_12_continue"},
        {"last_position_12_4", "last_position_scope_u7_12_4"},
        {"episode_completed_12_2", "episode_completed_scope_u7_12_2"},
        {"recent_viewed_anime_v1", nullptr},
        {"last_episode_12_other", nullptr},
        {"last_position_12", nullptr},
        {"last_episode_scope_u7_12", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLegacyEpisodeKey(c.key), c.scoped != nullptr) << c.key;
        const std::optional<QString> scoped = scopedLegacyProgressKey(c.key, u"u7");
        EXPECT_EQ(scoped, c.scoped ? std::optional<QString>(c.scoped) : std::nullopt) << c.key;
    }
}

TEST_F(DeviceSyncLegacyTest, RecordsFromOldEpisodeKeys) {
    putInt("last_episode_12", 3);
    putInt("last_episode_12_continue", 5);
    putInt("last_position_12_4", 700);
    putBool("episode_completed_12_2", true);
    putBool("episode_completed_12_9", false);
    putInt("last_position_13_1", 90'000);
    putInt("last_episode_0", 3);
    putInt("last_position_9_2000000", 10);
    // Odd values are skipped and counted; the rest still read.
    putString("last_episode_14", "two");
    putString("last_position_14_1", "x");
    putInt("last_position_14_2", 30);
    int skipped = 0;
    EXPECT_EQ(recordsOf(12, &skipped), (QStringList{"2:0", "4:700", "5:0"}));
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(recordsOf(13), QStringList{"1:86400"});
    EXPECT_EQ(recordsOf(14), QStringList{"2:30"});
    EXPECT_TRUE(recordsOf(0).isEmpty());
    EXPECT_TRUE(recordsOf(9).isEmpty());
    for (const DeviceSyncProgressItem& item : buildLegacyEpisodeRecords(*prefs(), test::kAt)) {
        EXPECT_TRUE(item.syncKey().startsWith(QStringLiteral("recent:%1:").arg(item.animeId)));
    }
}

TEST_F(DeviceSyncLegacyTest, MigrationCopiesGoodValuesPastABadOneAndKeepsScopedOnes) {
    putInt("last_position_12_4", 700);
    putBool("episode_completed_12_2", true);
    putString("last_episode_12", "broken");
    putInt("last_position_12_5", 100);
    putInt(QStringLiteral("last_position_scope_u%1_12_5").arg(kUser), 250);
    EXPECT_EQ(runTask(migrateLegacyEpisodeKeys(*prefs(), kUser)), 2);
    const QString scope = QStringLiteral("scope_u%1_").arg(kUser);
    EXPECT_EQ(*prefs()->get("last_position_" + scope + "12_4")->asInt(), 700);
    EXPECT_TRUE(*prefs()->get("episode_completed_" + scope + "12_2")->asBool());
    EXPECT_EQ(*prefs()->get("last_position_" + scope + "12_5")->asInt(), 250);
    EXPECT_FALSE(prefs()->containsKey("last_episode_" + scope + "12"));
    EXPECT_TRUE(prefs()->containsKey("last_position_12_4"));  // the old keys stay
    EXPECT_EQ(runTask(migrateLegacyEpisodeKeys(*prefs(), 0)), 0);
}

TEST_F(DeviceSyncLegacyTest, ImportIsOfferedOnlyForUnclaimedProgressOfThisUser) {
    const auto available = [&] { return DeviceSyncController::legacyImportAvailable(kUser, *prefs()); };
    EXPECT_FALSE(available());
    putInt("last_position_12_4", 700);
    EXPECT_TRUE(available());
    // Projected there by another user's restore: not this user's to claim.
    putInt("device_sync_legacy_auto_migration_owner_v2", 7);
    EXPECT_FALSE(available());
    putInt("device_sync_legacy_auto_migration_owner_v2", kUser);
    EXPECT_TRUE(available());
    putString("device_sync_legacy_auto_migration_owner_v2", "");
    EXPECT_TRUE(available());
    putBool(stateKey(u"legacy_claimed"), true);
    EXPECT_FALSE(available());
    EXPECT_FALSE(DeviceSyncController::legacyImportAvailable(0, *prefs()));

    putBool(stateKey(u"legacy_claimed"), false);
    runTask(prefs()->remove("last_position_12_4"));
    EXPECT_FALSE(available());
    for (const char* key : {"recent_viewed_anime_v1", "kodik_watch_progress_entry_v1_55"}) {
        putString(key, "[1]");
        EXPECT_TRUE(available()) << key;
        runTask(prefs()->remove(key));
    }
    putString("recent_viewed_anime_v1", "   ");
    EXPECT_FALSE(available());
}

}  // namespace
}  // namespace quorvinel
