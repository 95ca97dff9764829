#include "sync/device_sync_controller.h"
#include "sync/device_sync_preview.h"

#include "sync_controller_fixture.h"

namespace quorvinel {
namespace {

using test::kAt;
using test::kodikRecordJson;
using test::kUser;
using test::recentRecordJson;
using test::runTask;

using Item = DeviceSyncProgressItem;

class DeviceSyncApplyTest : public test::DeviceSyncFixture {
protected:
    std::optional<PreferenceValue> value(QStringView part) { return prefs()->get(stateKey(part)); }

    static DeviceSyncServerState state(const QString& fields, const QStringList& items = {}) {
        return serverState(QStringLiteral(R"({"enabled":true,"auto_sync":true,%1,"items":[%2]})")
                               .arg(fields, items.join(u',')));
    }
    // The account as every test starts: one recently viewed and one Kodik
    // record, in step with the server.
    void seedSynced() {
        apply(state(QStringLiteral(R"("revision":"4","next_cursor":"4","last_client_seq":2,"devices":[{"id":"d1"},{"id":""}])"),
                    {recentRecordJson(5, 1, 100, kAt), kodikRecordJson(6, 1, 2, 200, kAt + 1)}));
    }
    // The user watched on in title 5 without a sync since.
    void watchLocally(qint64 position, qint64 at) {
        put(RecentlyViewedStore::episodeProgressKey(u"u42"),
            QStringLiteral(R"({"5:0":{"position_seconds":%1,"episode_index":1,"episode_title":"","updated_at":%2,"anime_title":"Title 5","poster_url":""}})")
                .arg(position)
                .arg(at));
    }
    // The third upload, of `item`, stored as in flight.
    DeviceSyncBatch storeUpload(const Item& item, const QString& baseRevision) {
        DeviceSyncBatch batch;
        batch.batchId = QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWx");
        batch.baseRevision = baseRevision;
        batch.clientSeq = 3;
        batch.clientTimeMs = kAt + 150;
        batch.items = {item};
        put(stateKey(u"inflight"), dumpJsonText(batch.toJson()));
        return batch;
    }
    // As after a restart: preferences read again, fresh stores and engine.
    void restart() {
        reopen();
        runTask(session().restore());
        RecentlyViewedStore::resetForTesting();
        KodikWatchProgressStore::resetForTesting();
        DeviceSyncController::resetForTesting();
        runTask(controller().onSessionChanged(true));
    }
    std::optional<Item> localItem(const QString& key) {
        for (const Item& item : local()) {
            if (item.syncKey() == key) return item;
        }
        return std::nullopt;
    }
    QString fingerprintsOf(const std::vector<QString>& records) {
        Json map = Json::object();
        for (const QString& record : records) {
            const Item item = storeNormalSyncItem(*Item::tryParse(parseJson(record), false));
            map[item.syncKey().toStdString()] = item.fingerprint().toStdString();
        }
        return dumpJsonText(map);
    }
};

TEST_F(DeviceSyncApplyTest, FirstStateFillsTheStoresAndTheBookkeeping) {
    seedSynced();
    EXPECT_EQ(localKeys(), (QStringList{"kodik:6:1:2", "recent:5:1"}));
    EXPECT_EQ(text(u"revision"), "4");
    EXPECT_EQ(text(u"cursor"), "4");
    EXPECT_EQ(value(u"confirmed_seq"), PreferenceValue(qint64(2)));
    EXPECT_EQ(value(u"enabled"), PreferenceValue(true));
    EXPECT_EQ(value(u"auto"), PreferenceValue(true));
    EXPECT_EQ(text(u"fingerprints"), fingerprintsOf({recentRecordJson(5, 1, 100, kAt), kodikRecordJson(6, 1, 2, 200, kAt + 1)}));
    EXPECT_EQ(value(u"baseline"), PreferenceValue(QStringList{"kodik:6:1:2", "recent:5:1"}));
    for (const char16_t* part : {u"tombstones", u"awaiting_upserts", u"awaiting_deletes", u"rollback_phase", u"inflight",
                                 u"last_sync"}) {
        EXPECT_FALSE(value(part)) << QString::fromUtf16(part).toStdString();
    }
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().devices().size(), 1u);
    EXPECT_EQ(controller().revision(), "4");
    EXPECT_TRUE(controller().autoSync());

    // The same state again is in step too: nothing pending, nothing rewritten.
    const auto writes = platform->calls.size();
    seedSynced();
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(localItem("recent:5:1")->positionSeconds, 100);
    // The batches of bookkeeping, and the first recovery snapshot of the
    // synced records (a chunk and its index) before the server's copy lands.
    EXPECT_LE(platform->calls.size(), writes + 6);
    ASSERT_TRUE(controller().latestRecoverySnapshot());
    EXPECT_EQ(controller().latestRecoverySnapshot()->itemCount, 2);
    const std::vector<Json> snapshots = readRecoverySnapshots(*prefs(), kUser);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots.front()["reason"], "before_remote_apply");
    // Within ten minutes the same state is not captured again.
    const auto again = platform->calls.size();
    seedSynced();
    EXPECT_LE(platform->calls.size(), again + 4);
}

TEST_F(DeviceSyncApplyTest, StaleStateChangesNothingNotEvenItsSwitches) {
    seedSynced();
    const PreferenceMap before = everything();
    apply(serverState(QStringLiteral(R"({"enabled":false,"revision":"3","items":[%1]})").arg(recentRecordJson(8, 1, 5, kAt))));
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(controller().enabled());
    EXPECT_EQ(controller().devices().size(), 1u);
}

TEST_F(DeviceSyncApplyTest, ConflictsFollowWhatTheServerHasSeen) {
    seedSynced();
    watchLocally(500, kAt + 100);
    // Another device's newer copy does not overwrite an unsent local change.
    apply(state(QStringLiteral(R"("revision":"5","next_cursor":"5")"), {recentRecordJson(5, 1, 300, kAt + 200)}));
    EXPECT_EQ(localItem("recent:5:1")->positionSeconds, 500);
    EXPECT_EQ(controller().pendingCount(), 1);

    // Once this device's upload of it is confirmed, whatever the server holds wins.
    const DeviceSyncBatch batch = storeUpload(*localItem("recent:5:1"), QStringLiteral("5"));
    apply(state(QStringLiteral(R"("revision":"7","next_cursor":"7","last_client_seq":3,"server_time_ms":%1)").arg(kAt + 400),
                {recentRecordJson(5, 1, 800, kAt + 300)}),
          batch, true);
    EXPECT_EQ(localItem("recent:5:1")->positionSeconds, 800);
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_FALSE(value(u"inflight"));
    EXPECT_FALSE(value(u"awaiting_upserts"));
    EXPECT_EQ(value(u"last_sync"), PreferenceValue(kAt + 400));
    EXPECT_EQ(controller().lastSyncAtMs(), kAt + 400);
    EXPECT_EQ(value(u"confirmed_seq"), PreferenceValue(qint64(3)));
}

TEST_F(DeviceSyncApplyTest, AnUploadNotYetEchoedStaysAwaited) {
    seedSynced();
    watchLocally(500, kAt + 100);
    const DeviceSyncBatch batch = storeUpload(*localItem("recent:5:1"), QStringLiteral("4"));
    apply(state(QStringLiteral(R"("revision":"6","next_cursor":"6","last_client_seq":3)")), batch);
    EXPECT_EQ(text(u"awaiting_upserts"),
              dumpJsonText(Json{{"recent:5:1", batch.items[0].fingerprint().toStdString()}}));
    EXPECT_TRUE(value(u"inflight"));
    EXPECT_EQ(controller().pendingCount(), 1);
    EXPECT_EQ(text(u"revision"), "6");
}

TEST_F(DeviceSyncApplyTest, DeletionsOlderAndNewerThanTheLocalSlot) {
    seedSynced();
    apply(state(QStringLiteral(R"("revision":"5","next_cursor":"5","deleted_items":[{"item_key":"recent:5:1","updated_at_ms":%1},{"item_key":"kodik:6:1:2","updated_at_ms":%2}])")
                    .arg(kAt - 1)
                    .arg(kAt + 10)));
    EXPECT_EQ(localKeys(), QStringList{"recent:5:1"});
    EXPECT_EQ(value(u"baseline"), PreferenceValue(QStringList{"recent:5:1"}));
    EXPECT_EQ(text(u"fingerprints"), fingerprintsOf({recentRecordJson(5, 1, 100, kAt)}));
    EXPECT_EQ(controller().pendingCount(), 0);
}

TEST_F(DeviceSyncApplyTest, ResetRequiredRebuildsFromTheRecordsThatAgree) {
    seedSynced();
    watchLocally(500, kAt + 100);
    apply(serverState(QStringLiteral(R"({"enabled":true,"auto_sync":false,"reset_required":true,"revision":"1","items":[%1,%2]})")
                          .arg(recentRecordJson(5, 1, 100, kAt), kodikRecordJson(6, 1, 2, 200, kAt + 1))));
    EXPECT_EQ(text(u"revision"), "1");
    EXPECT_EQ(text(u"cursor"), "0");
    EXPECT_EQ(text(u"fingerprints"), fingerprintsOf({kodikRecordJson(6, 1, 2, 200, kAt + 1)}));
    EXPECT_EQ(localItem("recent:5:1")->positionSeconds, 500);
    EXPECT_EQ(controller().pendingCount(), 1);
    EXPECT_FALSE(controller().autoSync());
}

TEST_F(DeviceSyncApplyTest, SyncOffOnTheServerLeavesTheStoresAlone) {
    apply(serverState(QStringLiteral(R"({"enabled":false,"auto_sync":true,"revision":"7","items":[%1]})")
                          .arg(recentRecordJson(5, 1, 100, kAt))));
    EXPECT_TRUE(local().empty());
    EXPECT_EQ(value(u"enabled"), PreferenceValue(false));
    EXPECT_EQ(value(u"auto"), PreferenceValue(false));
    EXPECT_EQ(text(u"revision"), "7");
    EXPECT_FALSE(value(u"fingerprints"));
}

TEST_F(DeviceSyncApplyTest, EveryAppliedStateTellsWhetherOldProgressWaitsForImport) {
    // Old-version progress that shows up, or is claimed, while the app runs
    // reaches the sync section with the next applied state, sync on or off.
    struct Row {
        const char* name;
        bool syncOn;
    };
    qint64 revision = 10;
    for (const Row& row : {Row{"sync on", true}, Row{"sync off", false}}) {
        SCOPED_TRACE(row.name);
        const auto applyNext = [&] {
            ++revision;
            apply(serverState(QStringLiteral(R"({"enabled":%1,"auto_sync":true,"revision":"%2","next_cursor":"%2"})")
                                  .arg(row.syncOn ? "true" : "false")
                                  .arg(revision)));
        };
        runTask(prefs()->remove(stateKey(u"legacy_claimed")));
        applyNext();
        EXPECT_FALSE(controller().hasLegacyProgress());
        put(QStringLiteral("last_position_12_4"), PreferenceValue(qint64(700)));
        applyNext();
        EXPECT_TRUE(controller().hasLegacyProgress());
        put(stateKey(u"legacy_claimed"), PreferenceValue(true));
        applyNext();
        EXPECT_FALSE(controller().hasLegacyProgress());
        runTask(prefs()->remove(QStringLiteral("last_position_12_4")));
    }
}

TEST_F(DeviceSyncApplyTest, APageWithMoreAdvancesTheCursorButNotTheRevision) {
    apply(state(QStringLiteral(R"("revision":"9","next_cursor":"5","has_more":true)"), {recentRecordJson(5, 1, 100, kAt)}));
    EXPECT_EQ(text(u"cursor"), "5");
    EXPECT_FALSE(value(u"revision"));
    EXPECT_EQ(controller().revision(), "0");
    // A cursor that would move back stays.
    apply(state(QStringLiteral(R"("revision":"9","next_cursor":"3","has_more":true)")));
    EXPECT_EQ(text(u"cursor"), "5");
}

TEST_F(DeviceSyncApplyTest, ASessionChangeAtAnyWaitStopsWithNoFurtherEffect) {
    seedSynced();
    watchLocally(500, kAt + 100);
    const DeviceSyncServerState next =
        state(QStringLiteral(R"("revision":"8","next_cursor":"8","deleted_items":[{"item_key":"kodik:6:1:2","updated_at_ms":%1}])")
                  .arg(kAt + 900),
              {recentRecordJson(7, 2, 60, kAt + 800)});
    // The binding's own recovery snapshot is part of the start.
    runTask(controller().onSessionChanged(true));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    int checks = 0;
    controller().setSessionCheckHookForTesting([&] { ++checks; });
    const PreferenceMap start = everything();
    const auto platformStart = platform->stored;
    apply(next);
    const int total = checks;
    ASSERT_GE(total, 8);
    for (int at = 1; at <= total; ++at) {
        SCOPED_TRACE(at);
        // Back to the start, as after a restart.
        platform->stored = platformStart;
        reopen();
        runTask(session().restore());
        RecentlyViewedStore::resetForTesting();
        KodikWatchProgressStore::resetForTesting();
        runTask(controller().onSessionChanged(true));
        ASSERT_EQ(everything(), start);
        int seen = 0;
        std::optional<PreferenceMap> atChange;
        controller().setSessionCheckHookForTesting([&] {
            if (++seen != at) return;
            controller().bumpGenerationForTesting();
            atChange = everything();
        });
        runTask(controller().applyServerState(next, controller().sessionSnapshot()));
        controller().setSessionCheckHookForTesting(nullptr);
        ASSERT_TRUE(atChange);
        EXPECT_EQ(everything(), *atChange);
        EXPECT_FALSE(controller().applyingRemoteChanges());
    }
}

TEST_F(DeviceSyncApplyTest, ALocalDeletionNotYetCapturedSurvivesARestart) {
    seedSynced();
    // The user removes title 5 and the app closes within the capture delay.
    runTask(RecentlyViewedStore::instance().clearTitleProgress(5));
    restart();
    EXPECT_EQ(localKeys(), QStringList{"kodik:6:1:2"});

    // The first state after the start still holds the server's copy.
    apply(state(QStringLiteral(R"("revision":"4","next_cursor":"4")"),
                {recentRecordJson(5, 1, 100, kAt), kodikRecordJson(6, 1, 2, 200, kAt + 1)}));
    EXPECT_EQ(localKeys(), QStringList{"kodik:6:1:2"});
    const SyncIntMap tombstones = readSyncIntMap(text(u"tombstones"));
    EXPECT_TRUE(tombstones.contains("recent:5:1"));
    EXPECT_EQ(controller().pendingCount(), 1);
}

// The user removes title 5 while a state is applied, at every wait of the
// apply in turn: before the first read of the local records, between it and
// the second, after the second. Whatever the moment, the removal stays and
// goes up as a deletion; the server's copy of the title does not bring it back.
TEST_F(DeviceSyncApplyTest, ARemovalDuringTheApplyIsNeitherLostNorUndone) {
    struct Row {
        const char* name;
        bool uploaded;  // the state answers this client's upload of title 5
    };
    const auto pristine = platform->stored;
    // Back to `stored`, as after a restart.
    const auto restartFrom = [&](const PreferenceMap& stored) {
        platform->stored = stored;
        restart();
    };
    for (const Row row : {Row{"another device's copy", false}, Row{"the echo of this client's upload", true}}) {
        SCOPED_TRACE(row.name);
        restartFrom(pristine);
        seedSynced();
        std::optional<DeviceSyncBatch> batch;
        DeviceSyncServerState next;
        if (row.uploaded) {
            watchLocally(500, kAt + 100);
            batch = storeUpload(*localItem("recent:5:1"), QStringLiteral("4"));
            next = state(QStringLiteral(R"("revision":"8","next_cursor":"8","last_client_seq":3)"),
                         {recentRecordJson(5, 1, 500, kAt + 100), recentRecordJson(7, 2, 60, kAt + 800)});
        } else {
            next = state(QStringLiteral(R"("revision":"8","next_cursor":"8")"),
                         {recentRecordJson(5, 1, 300, kAt + 200), recentRecordJson(7, 2, 60, kAt + 800)});
        }
        const auto platformStart = platform->stored;
        restartFrom(platformStart);
        int total = 0;
        controller().setSessionCheckHookForTesting([&] { ++total; });
        apply(next, batch);
        controller().setSessionCheckHookForTesting(nullptr);
        ASSERT_GE(total, 8);
        for (int at = 1; at <= total; ++at) {
            SCOPED_TRACE(at);
            restartFrom(platformStart);
            ASSERT_TRUE(localItem("recent:5:1"));
            int seen = 0;
            std::optional<Task<void>> removal;
            controller().setSessionCheckHookForTesting([&] {
                if (++seen == at) removal = RecentlyViewedStore::instance().clearTitleProgress(5);
            });
            runTask(controller().applyServerState(next, controller().sessionSnapshot(), batch));
            controller().setSessionCheckHookForTesting(nullptr);
            ASSERT_TRUE(removal);
            runTask(*removal);
            EXPECT_FALSE(localItem("recent:5:1"));
            EXPECT_TRUE(localItem("recent:7:2")) << "the rest of the state landed";
            // The capture that follows every local change.
            runTask(controller().captureLocalChanges());
            EXPECT_TRUE(readSyncIntMap(text(u"tombstones")).contains("recent:5:1"));
            EXPECT_GE(controller().pendingCount(), 1);
            // A full read of the account before the deletion went up.
            apply(state(QStringLiteral(R"("revision":"9","next_cursor":"9","last_client_seq":3)"),
                        {recentRecordJson(5, 1, 500, kAt + 100), recentRecordJson(7, 2, 60, kAt + 800),
                         kodikRecordJson(6, 1, 2, 200, kAt + 1)}));
            EXPECT_FALSE(localItem("recent:5:1"));
            EXPECT_TRUE(readSyncIntMap(text(u"tombstones")).contains("recent:5:1"));
        }
    }
}

TEST_F(DeviceSyncApplyTest, AStoreThatReadsEmptyAgainstTheBaselineDeletesNothing) {
    seedSynced();
    // Damaged preferences: the progress keys are gone, the sync state is not.
    runTask(prefs()->remove(RecentlyViewedStore::episodeProgressKey(u"u42")));
    runTask(prefs()->remove(RecentlyViewedStore::animeListKey(u"u42")));
    runTask(prefs()->remove(KodikWatchProgressStore::entryKey(6, u"u42")));
    runTask(prefs()->remove(KodikWatchProgressStore::historyKey(6, u"u42")));
    ASSERT_TRUE(local().empty());
    test::StderrCapture log;
    runTask(controller().captureLocalChanges());
    const QString logged = log.text();
    log.restore();
    EXPECT_TRUE(logged.contains("reads empty")) << logged.toStdString();
    EXPECT_FALSE(logged.contains(test::kUserHash));
    EXPECT_FALSE(value(u"tombstones"));

    // The server's copy brings the progress back.
    seedSynced();
    EXPECT_EQ(localKeys(), (QStringList{"kodik:6:1:2", "recent:5:1"}));
    EXPECT_EQ(controller().pendingCount(), 0);
}

TEST_F(DeviceSyncApplyTest, ConfirmedDeletionOfARestoredKeyRestampsTheLocalRecord) {
    seedSynced();
    const QString key = QStringLiteral("recent:5:1");
    runTask(DeviceSyncRollbackState::save(*prefs(), kUser, DeviceSyncRollbackState({{key, kAt + 10}}, {key}, {}, {})));
    apply(state(QStringLiteral(R"("revision":"5","next_cursor":"5","deleted_items":[{"item_key":"recent:5:1","updated_at_ms":%1}])")
                    .arg(kAt + 500)));
    const auto restored = localItem(key);
    ASSERT_TRUE(restored);
    EXPECT_GE(restored->updatedAtMs, kAt + 501);
    EXPECT_EQ(restored->positionSeconds, 100);
    const DeviceSyncRollbackState rollback = DeviceSyncRollbackState::load(*prefs(), kUser);
    EXPECT_TRUE(rollback.pendingDeletes().isEmpty());
    EXPECT_EQ(rollback.activatedUpserts().value(key), restored->updatedAtMs);
    EXPECT_FALSE(readSyncIntMap(text(u"tombstones")).contains(key));
    EXPECT_EQ(controller().pendingCount(), 1);  // to be uploaded again
}

TEST_F(DeviceSyncApplyTest, AWriteFailingHalfwayLeavesTheFlagClearAndTheNextApplyConverges) {
    using Reply = test::FakePreferencesPlatform::Reply;
    const DeviceSyncServerState first = state(QStringLiteral(R"("revision":"4","next_cursor":"4")"),
                                              {recentRecordJson(5, 1, 100, kAt), kodikRecordJson(6, 1, 2, 200, kAt + 1)});
    // The switches persist; the recently viewed store's batch is refused.
    platform->replies = {Reply::accept, Reply::refuse};
    const QString failure = test::failureText(controller().applyServerState(first, controller().sessionSnapshot()));
    EXPECT_NE(failure, QStringLiteral("no failure"));
    EXPECT_FALSE(controller().applyingRemoteChanges());
    EXPECT_TRUE(local().empty());
    EXPECT_FALSE(value(u"fingerprints"));
    EXPECT_FALSE(value(u"revision"));

    apply(first);
    EXPECT_EQ(localKeys(), (QStringList{"kodik:6:1:2", "recent:5:1"}));
    EXPECT_EQ(controller().pendingCount(), 0);
}

TEST_F(DeviceSyncApplyTest, PrepareRollbackQueuesDeletionsAndRestampsReadyKeys) {
    seedSynced();
    const QString deleted = QStringLiteral("recent:8:1");
    const QString ready = QStringLiteral("recent:5:1");
    runTask(DeviceSyncRollbackState::save(*prefs(), kUser,
                                          DeviceSyncRollbackState({{deleted, kAt + 20}}, {ready}, {{ready, kAt + 900'000}}, {})));
    put(stateKey(u"awaiting_upserts"), QStringLiteral(R"({"recent:8:1":"a","recent:5:1":"b","kodik:6:1:2":"c"})"));
    put(stateKey(u"awaiting_deletes"), QStringLiteral(R"({"recent:8:1":5,"recent:5:1":7})"));
    put(stateKey(u"tombstones"), QStringLiteral(R"({"recent:5:1":9})"));
    runTask(controller().prepareRollback(kUser, *prefs()));

    EXPECT_EQ(text(u"awaiting_upserts"), QStringLiteral(R"({"kodik:6:1:2":"c"})"));
    EXPECT_EQ(text(u"tombstones"), QStringLiteral(R"({"recent:8:1":%1})").arg(kAt + 20));
    EXPECT_FALSE(value(u"awaiting_deletes"));  // another time, and a rollback key
    EXPECT_EQ(localItem(ready)->updatedAtMs, kAt + 900'000);
    const DeviceSyncRollbackState rollback = DeviceSyncRollbackState::load(*prefs(), kUser);
    EXPECT_EQ(rollback.activatedUpserts(), (SyncIntMap{{ready, kAt + 900'000}}));
    EXPECT_TRUE(rollback.readyUpserts().isEmpty());
    EXPECT_FALSE(controller().applyingRemoteChanges());

    // Nothing to do without a rollback.
    runTask(DeviceSyncRollbackState::save(*prefs(), kUser, DeviceSyncRollbackState()));
    const PreferenceMap before = everything();
    runTask(controller().prepareRollback(kUser, *prefs()));
    EXPECT_EQ(everything(), before);
}


TEST_F(DeviceSyncApplyTest, TheBindingKeepsAStartupSnapshotAtMostTwiceADay) {
    const auto rebind = [&] {
        runTask(controller().onSessionChanged(true));
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    watchLocally(500, kAt + 100);
    rebind();
    std::vector<Json> snapshots = readRecoverySnapshots(*prefs(), kUser);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["reason"], "startup");
    ASSERT_TRUE(controller().hasRecoverySnapshot());
    EXPECT_EQ(controller().recoverySnapshotItemCount(), 1);

    watchLocally(600, kAt + 200);
    rebind();
    EXPECT_EQ(readRecoverySnapshots(*prefs(), kUser).size(), 1u);
    // The binding reads the newest one back.
    EXPECT_EQ(controller().recoverySnapshotCreatedAtMs(), snapshots[0]["created_at_ms"].get<qint64>());

    clock->advance(std::chrono::hours(13));
    rebind();
    snapshots = readRecoverySnapshots(*prefs(), kUser);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(controller().recoverySnapshotCreatedAtMs(), snapshots[0]["created_at_ms"].get<qint64>());

    // Signed out: nothing is shown.
    session().clearCurrent();
    runTask(controller().onSessionChanged(true));
    EXPECT_FALSE(controller().hasRecoverySnapshot());
}


// What the preview promises for an unsent change is what the apply does.
TEST_F(DeviceSyncApplyTest, ThePreviewOfAnUnsentChangeMatchesTheApply) {
    seedSynced();
    watchLocally(150, kAt + 100);  // unsent
    const DeviceSyncServerState further = state(QStringLiteral(R"("revision":"6","next_cursor":"6")"),
                                                {recentRecordJson(5, 1, 900, kAt + 50)});
    DeviceSyncPreviewInputs inputs;
    inputs.fingerprints = readSyncTextMap(text(u"fingerprints"));
    inputs.localItems = local();
    // The whole account: the synced Kodik title too.
    inputs.serverItems = state(QStringLiteral(R"("revision":"6")"),
                               {recentRecordJson(5, 1, 900, kAt + 50), kodikRecordJson(6, 1, 2, 200, kAt + 1)})
                             .items;
    const std::vector<DeviceSyncPreviewChange> preview = computeDeviceSyncPreview(inputs);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_TRUE(preview[0].keptLocally);
    EXPECT_FALSE(preview[0].deviceChanges);

    apply(further);
    EXPECT_EQ(localItem("recent:5:1")->positionSeconds, 150);  // kept, as the preview said
}

}  // namespace
}  // namespace quorvinel
