#include "sync/device_sync_legacy.h"
#include "sync/device_sync_legacy_migration.h"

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


// The device-wide migration of unscoped progress into a user's scope.
class DeviceSyncLocalMigrationTest : public DeviceSyncLegacyTest {
protected:
    void SetUp() override {
        DeviceSyncLegacyTest::SetUp();
        runTask(legacyMigrationFinished(kUser));
        // The binding already ran it over an empty device: start unmigrated.
        for (const QString& key : {QString::fromLatin1(kLegacyMigrationOwnerKey), legacyLocalMigrationKey(kUser),
                                   legacyLocalMigrationAttemptKey(kUser)}) {
            runTask(prefs()->remove(key));
        }
    }
    static QString kodikJson(qint64 animeId, std::optional<qint64> episode, qint64 position, qint64 atMs) {
        Json map = Json::object();
        map["animeId"] = animeId;
        map["title"] = "Kodik " + std::to_string(animeId);
        map["iframeUrl"] = "";
        map["positionSeconds"] = position;
        map["durationSeconds"] = 1400;
        if (episode) map["episode"] = *episode;
        map["season"] = 1;
        map["updatedAt"] = atMs / 1000;
        map["updatedAtMs"] = atMs;
        return dumpJsonText(map);
    }
    bool migrated() { return prefs()->get(legacyLocalMigrationKey(kUser)) == PreferenceValue(true); }
    std::optional<qint64> owner() {
        const std::optional<PreferenceValue> value = prefs()->get(QString::fromLatin1(kLegacyMigrationOwnerKey));
        return value && value->asInt() ? std::optional<qint64>(*value->asInt()) : std::nullopt;
    }
};

TEST_F(DeviceSyncLocalMigrationTest, TheFirstUserOwnsTheOldProgressAndGetsItOnce) {
    const qint64 at = test::kAt;
    putString("recent_viewed_anime_v1", QStringLiteral(R"([{"post_id":5,"title":"Title 5","poster_url":"","episode_index":1,"episode_title":"","updated_at":%1,"position_seconds":100,"episode_array_index":0}])").arg(at));
    putString("recent_viewed_episode_progress_v1", QStringLiteral(R"({"5:0":{"position_seconds":100,"episode_index":1,"episode_title":"","updated_at":%1,"anime_title":"Title 5","poster_url":""}})").arg(at));
    // Title 6: the scoped record of the same slot wins over the old one.
    putString("kodik_watch_progress_entry_v1_6", kodikJson(6, 2, 200, at));
    putString(KodikWatchProgressStore::entryKey(6, u"u42"), kodikJson(6, 2, 900, at - 5000));
    // Title 7: no episode and 2 s: no history, but still its single record.
    putString("kodik_watch_progress_entry_v1_7", kodikJson(7, std::nullopt, 2, at));
    putInt("last_position_5_0", 100);
    putString("last_episode_8", "two");  // one odd value must not stop the rest

    EXPECT_TRUE(runTask(migrateLegacyProgress(kUser, *prefs())));
    EXPECT_EQ(owner(), kUser);
    EXPECT_TRUE(migrated());
    const std::vector<RecentlyViewedEntry> recent = RecentlyViewedStore::readEntries(
        *prefs(), RecentlyViewedStore::completedAnimeIdsKey(u"u42"), RecentlyViewedStore::animeListKey(u"u42"));
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].postId, 5);
    EXPECT_TRUE(RecentlyViewedStore::readJsonMap(*prefs(), RecentlyViewedStore::episodeProgressKey(u"u42")).contains("5:0"));
    const std::vector<KodikWatchProgress> six = KodikWatchProgressStore::historyEntries(*prefs(), 6, u"u42");
    ASSERT_EQ(six.size(), 1u);
    EXPECT_EQ(six[0].positionSeconds, 900);
    EXPECT_EQ(KodikWatchProgressStore::readEntry(*prefs(), 6, u"u42")->positionSeconds, 900);
    EXPECT_TRUE(KodikWatchProgressStore::historyEntries(*prefs(), 7, u"u42").empty());
    EXPECT_EQ(KodikWatchProgressStore::readEntry(*prefs(), 7, u"u42")->positionSeconds, 2);
    EXPECT_EQ(prefs()->get("last_position_scope_u42_5_0"), PreferenceValue(qint64(100)));
    EXPECT_FALSE(prefs()->containsKey("last_episode_scope_u42_8"));
    EXPECT_TRUE(prefs()->containsKey("kodik_watch_progress_entry_v1_6"));  // the old keys stay

    // Done once: a second run changes nothing.
    const PreferenceMap after = everything();
    EXPECT_FALSE(runTask(migrateLegacyProgress(kUser, *prefs())));
    EXPECT_EQ(everything(), after);
}

TEST_F(DeviceSyncLocalMigrationTest, AnotherUsersProgressIsNeitherCopiedNorChanged) {
    putInt(QString::fromLatin1(kLegacyMigrationOwnerKey), 7);
    putInt("last_position_5_0", 100);
    putString("kodik_watch_progress_entry_v1_6", kodikJson(6, 2, 200, test::kAt));
    EXPECT_FALSE(runTask(migrateLegacyProgress(kUser, *prefs())));
    EXPECT_TRUE(migrated());
    EXPECT_EQ(owner(), 7);
    EXPECT_FALSE(prefs()->containsKey("last_position_scope_u42_5_0"));
    EXPECT_FALSE(prefs()->containsKey(KodikWatchProgressStore::entryKey(6, u"u42")));
    // Nor mirrored over.
    putInt("last_position_scope_u42_5_0", 300);
    EXPECT_EQ(runTask(mirrorLegacyProgressKeys(kUser)), 0);
    EXPECT_EQ(prefs()->get("last_position_5_0"), PreferenceValue(qint64(100)));
}

TEST_F(DeviceSyncLocalMigrationTest, AFailedAttemptIsRetriedOnlyAfterSixHours) {
    putInt("last_position_5_0", 100);
    const struct {
        const char* name;
        qint64 agoMs;
        bool starts;
    } cases[] = {{"5 h ago", 5 * 3'600'000, false}, {"7 h ago", 7 * 3'600'000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putInt(legacyLocalMigrationAttemptKey(kUser), test::kAt + 60'000 - c.agoMs);
        EXPECT_EQ(runTask(scheduleLegacyMigration(kUser)), c.starts);
        runTask(legacyMigrationFinished(kUser));
        EXPECT_FALSE(isLegacyMigrationRunning(kUser));
        EXPECT_EQ(migrated(), c.starts);
    }
    // Done, or for anyone but the signed-in user: nothing starts.
    runTask(prefs()->remove(legacyLocalMigrationAttemptKey(kUser)));
    EXPECT_FALSE(runTask(scheduleLegacyMigration(kUser)));
    EXPECT_FALSE(runTask(scheduleLegacyMigration(kUser + 1)));
    EXPECT_FALSE(runTask(scheduleLegacyMigration(0)));
}

// One migration per user at a time: while one waits for its store, another
// scheduling is refused, and the user counts as migrating until it ends.
TEST_F(DeviceSyncLocalMigrationTest, ARunningMigrationHoldsItsUserUntilItEnds) {
    putString("recent_viewed_anime_v1", "[]");
    putInt("last_position_5_0", 100);
    Completer<void> release;
    RecentlyViewedStore& store = RecentlyViewedStore::instance();
    // The gate is a parameter, so it lives in the waiting frame.
    const auto wait = [](Completer<void> gate) -> Task<void> { co_await gate.task(); };
    const Task<void> holding = store.runExclusive([wait, release](PreferencesStore&) { return wait(release); });

    EXPECT_TRUE(runTask(scheduleLegacyMigration(kUser)));
    EXPECT_TRUE(isLegacyMigrationRunning(kUser));
    EXPECT_FALSE(runTask(scheduleLegacyMigration(kUser))) << "the same user's second scheduling";
    EXPECT_FALSE(isLegacyMigrationRunning(kUser + 1));
    EXPECT_FALSE(migrated());

    release.complete();
    runTask(holding);
    runTask(legacyMigrationFinished(kUser));
    EXPECT_FALSE(isLegacyMigrationRunning(kUser));
    EXPECT_TRUE(migrated());
    EXPECT_EQ(prefs()->get("last_position_scope_u42_5_0"), PreferenceValue(qint64(100)));
}

TEST_F(DeviceSyncLocalMigrationTest, TheOldKeysMirrorTheOwnersProgress) {
    const struct {
        const char* scoped;
        const char* legacy;  // nullptr: not mirrored
    } keys[] = {
        {"recent_viewed_anime_v1_scope_u42", "recent_viewed_anime_v1"},
        {"recent_viewed_completed_anime_ids_v1_scope_u42", "recent_viewed_completed_anime_ids_v1"},
        {"last_position_scope_u42_5_0", "last_position_5_0"},
        {"kodik_watch_progress_history_v2_scope_u42_6", "kodik_watch_progress_history_v2_6"},
        {"last_position_scope_u421_5_0", nullptr},
        {"recent_viewed_anime_v1_scope_guest", nullptr},
        {"last_position_scope_u42_", nullptr},
    };
    for (const auto& k : keys) {
        const std::optional<QString> legacy = legacyKeyForScopedKey(k.scoped, u"u42");
        EXPECT_EQ(legacy, k.legacy ? std::optional<QString>(k.legacy) : std::nullopt) << k.scoped;
    }
    putString("recent_viewed_anime_v1_scope_u42", "[]");
    put("recent_viewed_completed_anime_ids_v1_scope_u42", PreferenceValue(QStringList{"5", "9"}));
    putInt("last_position_scope_u42_5_0", 300);
    putInt("last_position_5_0", 300);  // already equal: not written
    EXPECT_EQ(runTask(mirrorLegacyProgressKeys(kUser)), 3);  // the claim and two keys
    EXPECT_EQ(owner(), kUser);
    EXPECT_EQ(prefs()->get("recent_viewed_completed_anime_ids_v1"), PreferenceValue(QStringList{"5", "9"}));
    EXPECT_EQ(prefs()->get("recent_viewed_anime_v1"), PreferenceValue(QStringLiteral("[]")));
    EXPECT_EQ(runTask(mirrorLegacyProgressKeys(kUser)), 0);
    EXPECT_EQ(runTask(mirrorLegacyProgressKeys(kUser + 1)), 0);
}

// A write the store refuses in any step leaves the user unmigrated, so the
// next attempt copies again; migrated always means the progress is there.
TEST_F(DeviceSyncLocalMigrationTest, ARefusedWriteInAnyStepLeavesTheUserUnmigrated) {
    const qint64 at = test::kAt;
    const auto seed = [&] {
        for (const QString& key : prefs()->getKeys()) runTask(prefs()->remove(key));
        putString("recent_viewed_anime_v1", QStringLiteral(R"([{"post_id":5,"title":"Title 5","poster_url":"","episode_index":1,"episode_title":"","updated_at":%1,"position_seconds":100,"episode_array_index":0}])").arg(at));
        putString("recent_viewed_episode_progress_v1", QStringLiteral(R"({"5:0":{"position_seconds":100,"episode_index":1,"episode_title":"","updated_at":%1,"anime_title":"Title 5","poster_url":""}})").arg(at));
        put("recent_viewed_completed_anime_ids_v1", PreferenceValue(QStringList{"9"}));
        putString("kodik_watch_progress_entry_v1_6", kodikJson(6, 2, 200, at));
        putInt("last_position_5_0", 100);
    };
    const auto progressCopied = [&] {
        const std::vector<RecentlyViewedEntry> recent = RecentlyViewedStore::readEntries(
            *prefs(), RecentlyViewedStore::completedAnimeIdsKey(u"u42"), RecentlyViewedStore::animeListKey(u"u42"));
        const std::optional<KodikWatchProgress> six = KodikWatchProgressStore::readEntry(*prefs(), 6, u"u42");
        return recent.size() == 1 &&
               RecentlyViewedStore::readJsonMap(*prefs(), RecentlyViewedStore::episodeProgressKey(u"u42")).contains("5:0") &&
               prefs()->get(RecentlyViewedStore::completedAnimeIdsKey(u"u42")) == PreferenceValue(QStringList{"9"}) &&
               six && six->positionSeconds == 200 &&
               KodikWatchProgressStore::historyEntries(*prefs(), 6, u"u42").size() == 1 &&
               prefs()->get("last_position_scope_u42_5_0") == PreferenceValue(qint64(100));
    };
    int refusalsThatStoppedIt = 0;
    for (int allowed = 0; allowed <= 12; ++allowed) {
        SCOPED_TRACE(allowed);
        seed();
        platform->replies.assign(size_t(allowed), test::FakePreferencesPlatform::Reply::accept);
        platform->replies.push_back(test::FakePreferencesPlatform::Reply::refuse);
        const bool done = runTask(runLegacyMigration(kUser));
        platform->replies.clear();
        EXPECT_EQ(done, migrated());
        if (migrated()) {
            EXPECT_TRUE(progressCopied()) << "marked migrated without its progress";
        } else {
            ++refusalsThatStoppedIt;
        }
    }
    EXPECT_GT(refusalsThatStoppedIt, 3);
    // Nothing refused: the whole copy, and done.
    seed();
    EXPECT_TRUE(runTask(runLegacyMigration(kUser)));
    EXPECT_TRUE(progressCopied());
}

TEST_F(DeviceSyncLocalMigrationTest, TheBindingRunsIt) {
    putInt("last_position_5_0", 100);
    runTask(controller().onSessionChanged(true));
    runTask(legacyMigrationFinished(kUser));
    EXPECT_TRUE(migrated());
    EXPECT_EQ(prefs()->get("last_position_scope_u42_5_0"), PreferenceValue(qint64(100)));
}

}  // namespace
}  // namespace quorvinel
