#include "sync/device_sync_restore.h"

#include "sync/device_sync_recovery_snapshots.h"
#include "sync/device_sync_rollback_state.h"
#include "sync_controller_fixture.h"

namespace quorvinel {
namespace {

using test::kAt;
using test::kUser;
using test::recentRecordJson;
using test::runTask;

TEST(DeviceSyncRestoreKeys, DeletionKeysAndScopedKeys) {
    // Removed: d; after: a, c; the snapshot: a, b. What the restore put back
    // (a) is deleted on the account first, so that its copy there goes
    // whatever its time; what is gone (d) is deleted for good. What the
    // snapshot has but the device lacks (b) is nothing to delete.
    EXPECT_EQ(restoreDeletionKeys({"d"}, {"a", "c"}, {"a", "b"}).values(), (QStringList{"a", "d"}));
    EXPECT_EQ(restoreDeletionKeys({}, {"a", "b"}, {"a", "b"}).values(), (QStringList{"a", "b"}));
    EXPECT_TRUE(restoreDeletionKeys({}, {"c"}, {"a"}).isEmpty());
    EXPECT_TRUE(isProgressKeyOfScope("last_position_scope_u7_15_3", u"u7"));
    EXPECT_FALSE(isProgressKeyOfScope("last_position_scope_u8_15_3", u"u7"));
    EXPECT_FALSE(isProgressKeyOfScope("recent_viewed_anime_v1_scope_u7_x", u"u7"));
    const Json kept = Json::parse(R"({"last_position_scope_u7_15_3": 10})");
    EXPECT_FALSE(isEpisodeKeyMissingFromSnapshot("last_position_scope_u7_15_3", u"u7", kept));
    EXPECT_TRUE(isEpisodeKeyMissingFromSnapshot("last_position_scope_u7_15_4", u"u7", kept));
    EXPECT_FALSE(isEpisodeKeyMissingFromSnapshot("recent_viewed_anime_v1_scope_u7", u"u7", kept));
    EXPECT_TRUE(preferenceValuesEqual(PreferenceValue(QStringList{"1", "2"}), PreferenceValue(QStringList{"1", "2"})));
    EXPECT_FALSE(preferenceValuesEqual(PreferenceValue(QStringList{"a", "b"}), PreferenceValue(QStringList{"b", "a"})));
    EXPECT_TRUE(preferenceValuesEqual(std::nullopt, std::nullopt));
}

class DeviceSyncRestoreTest : public test::DeviceSyncFixture {
protected:
    // Three titles synced, a snapshot of them, then two more on this device.
    void seed() {
        apply(serverState(QStringLiteral(R"({"enabled":true,"auto_sync":false,"revision":"3","next_cursor":"3","items":[%1,%2,%3]})")
                              .arg(recentRecordJson(5, 1, 100, kAt), recentRecordJson(6, 1, 200, kAt),
                                   recentRecordJson(7, 1, 300, kAt))));
        ASSERT_TRUE(runTask(captureRecoverySnapshot(QStringLiteral("startup"), kUser)));
        clock->advance(std::chrono::minutes(5));
        apply(serverState(QStringLiteral(R"({"enabled":true,"auto_sync":false,"revision":"5","next_cursor":"5","items":[%1,%2,%3]})")
                              .arg(recentRecordJson(5, 1, 900, kAt + 1000), recentRecordJson(8, 1, 50, kAt + 1000),
                                   recentRecordJson(9, 1, 60, kAt + 1000))));
        ASSERT_EQ(localKeys(), (QStringList{"recent:5:1", "recent:6:1", "recent:7:1", "recent:8:1", "recent:9:1"}));
    }
    static QStringList sortedKeys(const SyncIntMap& map) {
        QStringList keys;
        for (const auto& entry : map) keys << entry.first;
        keys.sort();
        return keys;
    }
    // An account state at `revision` that has seen this device's upload `seq`.
    static DeviceSyncServerState stateOf(qint64 revision, qint64 seq, const Json& items, const Json& deletions) {
        Json state = Json::object();
        state["enabled"] = true;
        state["auto_sync"] = false;
        state["revision"] = std::to_string(revision);
        state["next_cursor"] = std::to_string(revision);
        state["last_client_seq"] = seq;
        state["items"] = items;
        state["deleted_items"] = deletions;
        return DeviceSyncServerState::fromJson(state);
    }
    qint64 positionOf(const QString& key) {
        for (const DeviceSyncProgressItem& item : local()) {
            if (item.syncKey() == key) return item.positionSeconds;
        }
        return -1;
    }
};

TEST_F(DeviceSyncRestoreTest, TheSnapshotComesBackAndWhatItLacksIsQueuedForDeletion) {
    seed();
    controller().setOperations({});  // the pass the restore schedules does nothing here
    const qint64 count = runTask(controller().restoreFromBackup());
    EXPECT_GE(count, 5);  // three records written, two removed, and their per-episode values
    EXPECT_EQ(localKeys(), (QStringList{"recent:5:1", "recent:6:1", "recent:7:1"}));
    EXPECT_EQ(positionOf("recent:5:1"), 100);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    for (const char16_t* part : {u"fingerprints", u"baseline", u"awaiting_upserts", u"awaiting_deletes", u"inflight"}) {
        EXPECT_FALSE(text(part)) << QString::fromUtf16(part).toStdString();
    }
    const SyncIntMap tombstones = readSyncIntMap(text(u"tombstones"));
    EXPECT_TRUE(tombstones.contains("recent:8:1"));
    EXPECT_TRUE(tombstones.contains("recent:9:1"));
    EXPECT_FALSE(DeviceSyncRollbackState::load(*prefs(), kUser).isEmpty());
    // The copy that would undo a failed restore is kept apart: it takes no
    // place among the snapshots a person restores from.
    const std::vector<Json> snapshots = readRecoverySnapshots(*prefs(), kUser);
    ASSERT_FALSE(snapshots.empty());
    for (const Json& snapshot : snapshots) EXPECT_NE(snapshot["reason"], "before_restore");
    // The restored records are deleted on the account first and uploaded
    // again after, so they beat any copy there.
    EXPECT_EQ(sortedKeys(tombstones), (QStringList{"recent:5:1", "recent:6:1", "recent:7:1", "recent:8:1", "recent:9:1"}));
    const DeviceSyncRollbackState rollback = DeviceSyncRollbackState::load(*prefs(), kUser);
    EXPECT_EQ(sortedKeys(rollback.pendingDeletes()), sortedKeys(tombstones));
    QStringList resurrected = rollback.resurrectionKeys().values();
    resurrected.sort();
    EXPECT_EQ(resurrected, (QStringList{"recent:5:1", "recent:6:1", "recent:7:1"}));
    EXPECT_GE(controller().pendingCount(), 5);
}

// The account holds title 5 at 900 s from another device, newer than the
// snapshot's 100 s: after the restore's rounds the account holds 100 s.
TEST_F(DeviceSyncRestoreTest, ARestoredTitleBeatsTheAccountsNewerCopy) {
    seed();
    controller().setOperations({});
    ASSERT_GT(runTask(controller().restoreFromBackup()), 0);

    // First round: the account's copies are deleted, nothing goes up yet.
    clock->advance(std::chrono::seconds(1));
    const std::optional<DeviceSyncBatch> deleting = runTask(controller().nextBatch(kUser, true));
    ASSERT_TRUE(deleting);
    EXPECT_TRUE(deleting->items.empty());
    ASSERT_TRUE(deleting->tombstones.contains("recent:5:1"));
    const qint64 deletedAt = *deleting->tombstones.value("recent:5:1");
    EXPECT_GT(deletedAt, kAt + 1000) << "later than the account's copy";
    Json deletions = Json::array();
    for (const auto& [key, at] : deleting->tombstones) deletions.push_back({{"item_key", key.toStdString()}, {"updated_at_ms", at}});
    apply(stateOf(6, deleting->clientSeq, Json::array(), deletions), deleting);
    ASSERT_EQ(positionOf("recent:5:1"), 100) << "the restored record stays here meanwhile";

    // Second round: the restored records go up, stamped after the deletion.
    clock->advance(std::chrono::seconds(1));
    const std::optional<DeviceSyncBatch> uploading = runTask(controller().nextBatch(kUser, true));
    ASSERT_TRUE(uploading);
    QStringList sent;
    Json echoed = Json::array();
    for (const DeviceSyncProgressItem& item : uploading->items) {
        sent << item.syncKey();
        echoed.push_back(item.toJson());
        if (item.syncKey() == u"recent:5:1") {
            EXPECT_EQ(item.positionSeconds, 100);
            EXPECT_GT(item.updatedAtMs, deletedAt);
        }
    }
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"recent:5:1", "recent:6:1", "recent:7:1"}));
    EXPECT_TRUE(uploading->tombstones.isEmpty());

    // The account echoes them: the rollback is over, the restore held.
    apply(stateOf(7, uploading->clientSeq, echoed, Json::array()), uploading);
    EXPECT_TRUE(DeviceSyncRollbackState::load(*prefs(), kUser).isEmpty());
    EXPECT_EQ(positionOf("recent:5:1"), 100);
    EXPECT_EQ(localKeys(), (QStringList{"recent:5:1", "recent:6:1", "recent:7:1"}));
}

TEST_F(DeviceSyncRestoreTest, NothingToRestoreIsAPlainOutcome) {
    EXPECT_EQ(runTask(controller().restoreFromBackup()), 0);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    EXPECT_TRUE(controller().lastError().isEmpty());
}

TEST_F(DeviceSyncRestoreTest, ARestoreThatFailsHalfwayPutsBackWhatWasHere) {
    seed();
    controller().setOperations({});
    const QStringList before = localKeys();
    const qint64 fivePosition = positionOf("recent:5:1");
    // Let the safety snapshot and a few restore writes through, then refuse one.
    bool failedSomewhere = false;
    for (int allowed = 2; allowed <= 8; ++allowed) {
        SCOPED_TRACE(allowed);
        seed();
        platform->replies.assign(size_t(allowed), test::FakePreferencesPlatform::Reply::accept);
        platform->replies.push_back(test::FakePreferencesPlatform::Reply::refuse);
        const qint64 count = runTask(controller().restoreFromBackup());
        platform->replies.clear();
        if (count != 0) continue;
        failedSomewhere = true;
        EXPECT_EQ(controller().activity(), DeviceSyncActivity::Error);
        EXPECT_EQ(localKeys(), before);
        EXPECT_EQ(positionOf("recent:5:1"), fivePosition);
    }
    EXPECT_TRUE(failedSomewhere);
}

TEST_F(DeviceSyncRestoreTest, ARestoreAfterAFailedOneStillBringsBackTheWantedSnapshot) {
    controller().setOperations({});
    // Fail one write after another until one of the restore's own writes
    // fails; then the person presses the button again.
    bool retried = false;
    for (int allowed = 0; allowed <= 12 && !retried; ++allowed) {
        SCOPED_TRACE(allowed);
        seed();
        const std::vector<Json> wanted = readRecoverySnapshots(*prefs(), kUser);
        ASSERT_FALSE(wanted.empty());
        const size_t start = platform->calls.size();
        platform->replies.assign(size_t(allowed), test::FakePreferencesPlatform::Reply::accept);
        platform->replies.push_back(test::FakePreferencesPlatform::Reply::fail);
        const qint64 failed = runTask(controller().restoreFromBackup());
        platform->replies.clear();
        ASSERT_EQ(failed, 0) << "the failed write ended the restore";
        // The card still describes the snapshot the person chose, and it is
        // the one the next restore reads.
        const std::vector<Json> after = readRecoverySnapshots(*prefs(), kUser);
        ASSERT_EQ(after.size(), wanted.size());
        EXPECT_EQ(after.front()["id"], wanted.front()["id"]);
        ASSERT_GT(platform->calls.size(), start + size_t(allowed));
        const QString failedWrite = platform->callLog()[qsizetype(start) + allowed];
        if (failedWrite.contains(recoverySnapshotIndexKey(kUser)) || failedWrite.contains(recoverySnapshotChunkPrefix(kUser))) {
            continue;
        }
        retried = true;
        EXPECT_GT(runTask(controller().restoreFromBackup()), 0);
        EXPECT_EQ(localKeys(), (QStringList{"recent:5:1", "recent:6:1", "recent:7:1"}));
        EXPECT_EQ(positionOf("recent:5:1"), 100);
        EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    }
    EXPECT_TRUE(retried);
}

}  // namespace
}  // namespace quorvinel
