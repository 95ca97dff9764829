// Device sync's server calls and the application of their replies against
// the stand-in service.

#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "sync/device_sync_legacy_migration.h"
#include "sync/device_sync_local_state.h"
#include "core/users/user_account.h"
#include "stand_in_client_test.h"
#include "sync_replies.h"
#include "support/run_task.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_pre_login.h"
#include "sync/device_sync_recovery_snapshots.h"
#include "core/session/progress_scope.h"
#include "shell/signin/pre_login_progress.h"
#include "sync/device_sync_sources.h"

namespace quorvinel {
namespace {

using test::failureText;
using test::runTask;
using Result = std::optional<DeviceSyncServerState>;

class DeviceSyncStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        Json account = Json::object();
        account["user_id"] = 1;
        account["name"] = "demo";
        account["hash"] = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
        runTask(controller().onSessionChanged(true));
    }
    void TearDown() override {
        DeviceSyncController::resetForTesting();
        StandInClientTest::TearDown();
    }
    static DeviceSyncController& controller() { return DeviceSyncController::instance(); }
    static DeviceSyncServerState fetch(const QString& since) {
        return DeviceSyncServerState::fromJson(runTask(DeviceSyncController::fetchStateRequest(since, 1, "1.0+1")));
    }
};

TEST_F(DeviceSyncStandInTest, StateIsReadAppliedAndAnUploadIsConfirmed) {
    const DeviceSyncServerState first = fetch("0");
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.autoSync);
    ASSERT_EQ(first.items.size(), 2u);
    runTask(controller().applyServerState(first, controller().sessionSnapshot()));
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().revision(), first.revision);
    EXPECT_EQ(runTask(collectLocalSyncItems("u1")).size(), 2u);

    DeviceSyncProgressItem watched = runTask(collectLocalSyncItems("u1"))[0];
    watched.positionSeconds += 60;
    watched.updatedAtMs += 60'000;
    DeviceSyncBatch batch;
    batch.batchId = newDeviceSyncBatchId();
    batch.baseRevision = first.revision;
    batch.clientSeq = 1;
    batch.clientTimeMs = watched.updatedAtMs;
    batch.items = {watched};
    const Json reply = runTask(DeviceSyncController::sendBatchRequest(
        controller().appVersion(), batch.baseRevision, batch.batchId, batch.clientSeq, batch.clientTimeMs,
        batch.deletedItemsJson(), Json::array({watched.toJson()}), true, 1));
    const DeviceSyncServerState confirmed = DeviceSyncServerState::fromJson(reply);
    EXPECT_EQ(confirmed.lastClientSeq, 1);
    ASSERT_EQ(confirmed.items.size(), 1u);
    runTask(controller().applyServerState(confirmed, controller().sessionSnapshot(), batch, true));
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().confirmedSeq(), 1);

    // Sent again, the same batch changes nothing; a skipped number is refused.
    EXPECT_EQ(DeviceSyncServerState::fromJson(runTask(DeviceSyncController::sendBatchRequest(
                                                  {}, batch.baseRevision, batch.batchId, 1, batch.clientTimeMs,
                                                  Json::array(), Json::array({watched.toJson()}), true, 1)))
                  .revision,
              confirmed.revision);
    const QString gap = failureText(DeviceSyncController::sendBatchRequest(
        {}, confirmed.revision, newDeviceSyncBatchId(), 3, batch.clientTimeMs, Json::array(), Json::array(), false, 1));
    EXPECT_TRUE(gap.contains("client_seq_gap")) << gap.toStdString();
    EXPECT_TRUE(fetch(confirmed.revision).items.empty());
}

TEST_F(DeviceSyncStandInTest, OtherAccountsStartWithSyncOff) {
    Json account = Json::object();
    account["user_id"] = 2;
    account["name"] = "newnick";
    account["hash"] = "stand-in-session-2";
    ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
    const DeviceSyncServerState state =
        DeviceSyncServerState::fromJson(runTask(DeviceSyncController::fetchStateRequest("0", 2)));
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.items.empty());
}

// The whole pass against the stand-in, with the engine's own operations.
class DeviceSyncPassStandInTest : public DeviceSyncStandInTest {
protected:
    void SetUp() override {
        RecentlyViewedStore::resetForTesting();
        KodikWatchProgressStore::resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        DeviceSyncStandInTest::SetUp();
        // In the background no pass starts on a timer (a refresh queues one
        // 250 ms on while the app is in front): on a loaded machine it would
        // run between a test's steps.
        controller().setForegroundForTesting(false);
        controller().setOperations(controller().engineOperations());
    }
    void TearDown() override {
        runTask(RecentlyViewedStore::instance().whenIdle());
        runTask(KodikWatchProgressStore::instance().whenIdle());
        DeviceSyncStandInTest::TearDown();
    }
    // `count` titles from `base` on, each with episode 1 watched a while,
    // through the player's own write path. The passes the captures start
    // meanwhile do nothing.
    void seed(int count, qint64 base = 1100, qint64 position = 60) {
        controller().setOperations({});
        for (int i = 0; i < count; ++i) {
            KodikWatchProgressStore::ProgressUpdate update;
            update.animeId = base + i;
            update.positionSeconds = position + i;
            update.durationSeconds = 1440;
            update.episode = 1;
            update.season = 1;
            update.translationId = 610;
            update.translationTitle = QStringLiteral("AniDub");
            update.title = QStringLiteral("Title %1").arg(base + i);
            runTask(KodikWatchProgressStore::instance().saveProgress(update));
        }
        runTask(KodikWatchProgressStore::instance().whenIdle());
        controller().setOperations(controller().engineOperations());
    }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }
    std::optional<QString> stored(QStringView part) {
        return storedSyncText(*prefs(), deviceSyncStateKey(part, 1));
    }
    void putText(QStringView part, const QString& value) {
        runTask(putSyncString(*prefs(), deviceSyncStateKey(part, 1), value));
    }
    QList<Json> uploads() const { return service.bodiesOf("syncDeviceProgress"); }
    QList<Json> reads() const { return service.bodiesOf("getDeviceSyncState"); }
    // One pass, and the passes it queued on the chain after it. A pass of
    // hundreds of records on a loaded machine outlasts the usual guard.
    Result sync(bool manual = false) {
        Result result = runTask(controller().syncNow(manual), std::chrono::seconds(60));
        EXPECT_TRUE(test::spinUntil([] {
            return controller().activity() != DeviceSyncActivity::Syncing &&
                   controller().activity() != DeviceSyncActivity::Loading;
        }));
        return result;
    }
    // A batch as a pass stores it before sending.
    static DeviceSyncBatch storedBatch(qint64 seq, std::vector<DeviceSyncProgressItem> items) {
        DeviceSyncBatch batch;
        batch.batchId = newDeviceSyncBatchId();
        batch.baseRevision = QStringLiteral("0");
        batch.clientSeq = seq;
        batch.clientTimeMs = QDateTime::currentMSecsSinceEpoch();
        batch.items = std::move(items);
        return batch;
    }
};

TEST_F(DeviceSyncPassStandInTest, NothingToSendReadsTheStateOnceAndLearnsSyncIsOn) {
    // Off locally, on on the server: the pass refreshes first, then runs.
    EXPECT_FALSE(controller().enabled());
    const Result result = sync();
    ASSERT_TRUE(result);
    EXPECT_TRUE(controller().enabled());
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(reads().size(), 2);  // the refresh and the pass's one cycle
    EXPECT_EQ(runTask(collectLocalSyncItems("u1")).size(), 2u);
    EXPECT_FALSE(stored(u"inflight"));
}

TEST_F(DeviceSyncPassStandInTest, ManyChangesGoUpInNumberedBatchesOfAHundredNewestFirst) {
    // Seeded while sync is still off here, so no automatic pass starts meanwhile.
    seed(250);
    runTask(controller().captureLocalChanges());
    EXPECT_EQ(controller().pendingCount(), 250);
    sync();
    const QList<Json> sent = uploads();
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["client_seq"], i + 1);
        EXPECT_EQ(sent[i]["items"].size(), i < 2 ? 100u : 50u);
    }
    // Newest first: the last seeded title leads the first batch.
    EXPECT_EQ(sent[0]["items"][0]["anime_id"], 1349);
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().confirmedSeq(), 3);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    EXPECT_FALSE(stored(u"inflight"));
    EXPECT_TRUE(controller().lastError().isEmpty());
}

TEST_F(DeviceSyncPassStandInTest, AnIgnoredChangeMakesTheNextReadStartOver) {
    sync();
    service.setMethodSwitch("syncDeviceProgress", "ignored");
    seed(1);
    runTask(controller().captureLocalChanges());
    const int before = reads().size();
    sync();
    ASSERT_EQ(uploads().size(), 1);
    ASSERT_GT(reads().size(), before);
    EXPECT_FALSE(reads()[before].contains("since_revision"));
}

TEST_F(DeviceSyncPassStandInTest, RejectedSequencesAreRenumberedFromTheServersCount) {
    seed(1);
    sync();
    ASSERT_EQ(controller().confirmedSeq(), 1);
    service.deviceSync().forgetClientSequences();
    seed(2, 1200);
    runTask(controller().captureLocalChanges());
    sync();
    QList<Json> sent = uploads();
    ASSERT_EQ(sent.size(), 3);
    sent.removeFirst();
    EXPECT_EQ(sent[0]["client_seq"], 2);
    EXPECT_EQ(sent[1]["client_seq"], 1);
    EXPECT_NE(sent[0]["batch_id"], sent[1]["batch_id"]);
    EXPECT_EQ(sent[0]["items"], sent[1]["items"]);
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
}

TEST_F(DeviceSyncPassStandInTest, ABatchStoredBeforeAKillIsSentAgainWithItsIdAndSequence) {
    sync();
    seed(1);
    std::vector<DeviceSyncProgressItem> local = runTask(collectLocalSyncItems("u1"));
    const DeviceSyncBatch batch = storedBatch(1, {local.front()});
    putText(u"inflight", dumpJsonText(batch.toJson()));
    // The next start of the app.
    runTask(controller().onSessionChanged(true));
    controller().setOperations(controller().engineOperations());
    sync();
    ASSERT_GE(uploads().size(), 1);
    EXPECT_EQ(uploads()[0]["batch_id"], Json(batch.batchId.toStdString()));
    EXPECT_EQ(uploads()[0]["client_seq"], 1);
    EXPECT_EQ(controller().confirmedSeq(), uploads().size());
    EXPECT_FALSE(stored(u"inflight"));
    EXPECT_EQ(controller().pendingCount(), 0);
}

TEST_F(DeviceSyncPassStandInTest, AnUnconfirmedSequenceFailsThePassAndKeepsTheBatch) {
    sync();
    service.setMethodSwitch("syncDeviceProgress", "unconfirmed-seq");
    seed(1);
    runTask(controller().captureLocalChanges());
    EXPECT_FALSE(sync());
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Error);
    EXPECT_EQ(controller().lastError(), "Server did not confirm the device sync sequence");
    const std::optional<DeviceSyncBatch> kept = DeviceSyncBatch::fromStoredJson(stored(u"inflight").value_or(""));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Json(kept->batchId.toStdString()), uploads().back()["batch_id"]);
}

TEST_F(DeviceSyncPassStandInTest, FailuresAndOddRepliesEndThePassCleanly) {
    struct Case {
        const char* method;
        const char* name;
        DeviceSyncActivity activity;
        int maxReads;  // reads of the one pass
    };
    const Case cases[] = {
        {"getDeviceSyncState", "error", DeviceSyncActivity::Error, 1},
        // A server that never finishes its pages is read at most 24 times.
        {"getDeviceSyncState", "stuck-cursor", DeviceSyncActivity::Idle, 24},
        // An older reply is not applied and not followed.
        {"getDeviceSyncState", "stale-revision", DeviceSyncActivity::Idle, 1},
        // Read again from the start, and the records that lost their
        // fingerprints go up once.
        {"getDeviceSyncState", "reset_required", DeviceSyncActivity::Idle, 3},
    };
    sync();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass the last refresh queued runs first.
        test::spinUntil([] { return !controller().isPassTimerActive(); }, std::chrono::seconds(2));
        sync();
        service.setMethodSwitch(c.method, c.name);
        const int before = reads().size();
        sync(true);
        EXPECT_EQ(controller().activity(), c.activity);
        EXPECT_LE(reads().size() - before, c.maxReads);
        EXPECT_GE(reads().size() - before, 1);
        service.setMethodSwitch(c.method, c.name, false);
    }
    // A reset reads everything again, and the stores keep their records.
    EXPECT_EQ(runTask(collectLocalSyncItems("u1")).size(), 2u);
}

TEST_F(DeviceSyncPassStandInTest, SigningOutDuringTheUploadLeavesEverythingAlone) {
    sync();
    seed(1);
    runTask(controller().captureLocalChanges());
    const std::optional<QString> fingerprints = stored(u"fingerprints");
    QObject::connect(&service, &standin::StandInService::requestServed, &service, [](const standin::ServedRequest& r) {
        if (r.body.value("method", "") == "syncDeviceProgress") UserSession::instance().clearCurrent();
    });
    EXPECT_FALSE(runTask(controller().syncNow(false)));
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(stored(u"fingerprints"), fingerprints);
    EXPECT_TRUE(stored(u"inflight"));
    EXPECT_EQ(controller().confirmedSeq(), 0);
    runTask(controller().onSessionChanged());
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);
    EXPECT_EQ(controller().userId(), 0);
}

TEST_F(DeviceSyncPassStandInTest, TheChainBodiesReturnWhenTheyStartMoreWork) {
    // A pending legacy import and the follow-up pass are queued, never awaited.
    controller().setForegroundForTesting(true);
    sync();
    runTask(putSyncBool(*prefs(), deviceSyncStateKey(u"legacy_in_progress", 1), true));
    EXPECT_TRUE(runTask(controller().reloadState()));
    EXPECT_TRUE(controller().isPassTimerActive());
    // Queued behind the refresh: nothing old to send, so it claims at once.
    EXPECT_TRUE(runTask(controller().importLegacyProgress()));
    EXPECT_EQ(stored(u"legacy_in_progress"), std::nullopt);
}

TEST_F(DeviceSyncPassStandInTest, OldProgressIsImportedInLegacyBatchesAndClaimedOnce) {
    for (int i = 0; i < 250; ++i) runTask(prefs()->setInt(QStringLiteral("last_position_%1_0").arg(2000 + i), 10 + i));
    runTask(prefs()->setString("last_episode_2000", "odd"));
    runTask(controller().onSessionChanged(true));
    controller().setOperations(controller().engineOperations());
    EXPECT_TRUE(controller().hasLegacyProgress());
    EXPECT_TRUE(runTask(controller().importLegacyProgress(), std::chrono::seconds(60)));  // 250 records; a loaded machine outlasts the usual guard
    const QList<Json> sent = uploads();
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["items"].size(), i < 2 ? 100u : 50u);
        EXPECT_TRUE(sent[i]["deleted_items"].empty());
    }
    EXPECT_FALSE(controller().hasLegacyProgress());
    EXPECT_TRUE(controller().lastError().isEmpty());
    const std::shared_ptr<PreferencesStore> store = prefs();
    EXPECT_TRUE(*store->get(deviceSyncStateKey(u"legacy_claimed", 1))->asBool());
    for (const char* part : {"legacy_in_progress", "legacy_uploaded", "legacy_raw_time"}) {
        EXPECT_FALSE(store->containsKey(deviceSyncStateKey(QString::fromLatin1(part), 1))) << part;
    }
    EXPECT_EQ(*store->get("last_position_scope_u1_2100_0")->asInt(), 110);
    EXPECT_FALSE(DeviceSyncController::legacyImportAvailable(1, *store));
    // The server now holds them: a second device gets them with the rest.
    EXPECT_EQ(DeviceSyncServerState::fromJson(runTask(DeviceSyncController::fetchStateRequest("0", 1))).items.size(), 100u);
}

TEST_F(DeviceSyncPassStandInTest, AConfirmedLegacyUploadCountsAsUploadedBeforeItsEcho) {
    sync();  // learns that sync is on
    struct Row {
        const char* name;
        bool legacyImport;
    };
    qint64 animeId = 1500;
    for (const Row& row : {Row{"legacy import", true}, Row{"ordinary upload", false}}) {
        SCOPED_TRACE(row.name);
        runTask(removeSyncKey(*prefs(), deviceSyncStateKey(u"legacy_uploaded", 1)));
        const Json record{{"kind", "recent"},
                          {"anime_id", ++animeId},
                          {"episode", 1},
                          {"position_seconds", 30},
                          {"updated_at_ms", QDateTime::currentMSecsSinceEpoch()}};
        DeviceSyncBatch batch =
            storedBatch(controller().confirmedSeq() + 1, {*DeviceSyncProgressItem::tryParse(record, true)});
        // A base past the account's revision: the reply confirms the batch
        // but carries none of its records yet.
        batch.baseRevision = QStringLiteral("999999");
        batch.legacyImport = row.legacyImport;
        putText(u"inflight", dumpJsonText(batch.toJson()));
        ASSERT_TRUE(runTask(controller().uploadBatch(batch, controller().sessionSnapshot())));
        ASSERT_TRUE(stored(u"inflight"));  // still awaits its echo
        const std::optional<PreferenceValue> uploaded = prefs()->get(deviceSyncStateKey(u"legacy_uploaded", 1));
        if (row.legacyImport) {
            ASSERT_TRUE(uploaded && uploaded->asStringList());
            EXPECT_EQ(*uploaded->asStringList(), QStringList{batch.items.front().syncKey()});
        } else {
            EXPECT_FALSE(uploaded);
        }
    }
}

TEST_F(DeviceSyncPassStandInTest, OldEpisodeKeysOfAnEpisodeAlreadyListedAreNotImportedAgain) {
    const qint64 at = QDateTime::currentMSecsSinceEpoch() - 60'000;
    const auto progressEntry = [at](qint64 position, qint64 episode, const char* title) {
        return QStringLiteral(R"({"position_seconds":%1,"duration_seconds":1440,"episode_index":%2,"episode_title":"",)"
                              R"("updated_at":%3,"anime_title":"%4","poster_url":""})")
            .arg(position)
            .arg(episode)
            .arg(at)
            .arg(QString::fromUtf8(title));
    };
    const std::shared_ptr<PreferencesStore> store = prefs();
    // The binding's own work (its migration, the state refresh that writes the
    // account's titles) ends first: the old keys below stand for what older
    // versions left before this run.
    runTask(legacyMigrationFinished(1));
    ASSERT_TRUE(test::spinUntil([] { return controller().isQuiet(); }));
    // Old versions kept an episode in their progress map and in its own keys.
    runTask(store->setString("recent_viewed_episode_progress_v1", QStringLiteral("{\"5001:1\":%1}").arg(progressEntry(40, 2, "Старый"))));
    runTask(store->setInt("last_position_5001_1", 40));
    runTask(store->setInt("last_episode_5001", 1));
    // This user's own progress holds the slot of another old key, written the
    // way the store writes it: into what the map holds, inside its chain.
    const QString ownEntry = progressEntry(20, 1, "Свой");
    runTask(RecentlyViewedStore::instance().runExclusive([ownEntry](PreferencesStore& p) -> Task<void> {
        const QString key = RecentlyViewedStore::episodeProgressKey(u"u1");
        Json map = RecentlyViewedStore::readJsonMap(p, key);
        map["5002:0"] = parseJson(ownEntry);
        co_await p.setString(key, dumpJsonText(map));
    }));
    runTask(store->setInt("last_position_5002_0", 20));
    // A slot nothing else knows.
    runTask(store->setInt("last_position_5001_3", 90));

    ASSERT_TRUE(runTask(controller().importLegacyProgress(), std::chrono::seconds(60)));
    QStringList sentKeys;
    for (const Json& body : uploads()) {
        for (const Json& item : body["items"]) sentKeys << QString::fromStdString(item["key"].get<std::string>());
    }
    sentKeys.sort();
    EXPECT_EQ(sentKeys, (QStringList{"recent:5001:2", "recent:5001:3"}));

    // The listed episodes keep their numbers and titles, and nothing of them is deleted.
    sync(true);
    const Json progress = RecentlyViewedStore::readJsonMap(*store, RecentlyViewedStore::episodeProgressKey(u"u1"));
    for (const auto& [slot, episode, title] : {std::tuple{"5001:1", 2, "Старый"}, std::tuple{"5002:0", 1, "Свой"}}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(progress.contains(slot));
        EXPECT_EQ(progress[slot]["episode_index"], episode);
        EXPECT_EQ(progress[slot]["anime_title"], title);
    }
    EXPECT_TRUE(progress.contains("5001:3"));
    // The account's own title, written by the binding's refresh, stays.
    EXPECT_TRUE(progress.contains("1001:1")) << dumpJson(progress);
    for (const Json& body : uploads()) EXPECT_TRUE(body["deleted_items"].empty()) << body["deleted_items"].dump();
    EXPECT_EQ(stored(u"tombstones"), std::nullopt);
}

// Positions by sync key.
using Positions = std::map<QString, qint64>;
Positions positionsOf(const std::vector<DeviceSyncProgressItem>& items) {
    Positions out;
    for (const DeviceSyncProgressItem& item : items) out[item.syncKey()] = item.positionSeconds;
    return out;
}

TEST_F(DeviceSyncPassStandInTest, ARestoredSnapshotStaysOnTheDeviceAndTheAccountAfterThePassItStarts) {
    seed(3);
    runTask(controller().captureLocalChanges());
    sync();
    ASSERT_EQ(controller().pendingCount(), 0);
    ASSERT_TRUE(runTask(captureRecoverySnapshot(QStringLiteral("startup"), 1)));
    const Positions snapshot = positionsOf(runTask(collectLocalSyncItems("u1")));
    ASSERT_EQ(snapshot.size(), 5u);  // the three seeded and the account's two

    // After the snapshot two titles are watched further and one is new; the
    // account gets them from the pass the restore then waits for.
    seed(2, 1100, 900);
    seed(1, 1200);
    runTask(controller().captureLocalChanges());
    const size_t uploadsBefore = uploads().size();
    Task<Result> pass = controller().syncNow(false);
    const qint64 restored = runTask(controller().restoreFromBackup(), std::chrono::seconds(60));
    ASSERT_TRUE(runTask(pass, std::chrono::seconds(60)));
    ASSERT_GT(uploads().size(), uploadsBefore) << "the changes reached the account before the restore";
    EXPECT_GE(restored, 6) << "five records written, one removed";
    EXPECT_EQ(readRecoverySnapshots(*prefs(), 1).front()["reason"], "manual_restore");

    // The restore's own pass, then nothing more to send.
    ASSERT_TRUE(test::spinUntil(
        [] {
            return !controller().isPassTimerActive() && controller().activity() == DeviceSyncActivity::Idle &&
                   controller().pendingCount() == 0;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(controller().lastError().isEmpty()) << controller().lastError().toStdString();
    EXPECT_EQ(positionsOf(runTask(collectLocalSyncItems("u1"))), snapshot);
    const DeviceSyncServerState account = fetch("0");
    EXPECT_EQ(positionsOf(account.items), snapshot);
    EXPECT_TRUE(account.deletedKeys.contains(QStringLiteral("kodik:1200:1:1")))
        << account.deletedKeys.values().join(u' ').toStdString();
    // A later pass changes nothing of it.
    sync(true);
    EXPECT_EQ(positionsOf(runTask(collectLocalSyncItems("u1"))), snapshot);
    EXPECT_EQ(positionsOf(fetch("0").items), snapshot);
}

TEST_F(DeviceSyncPassStandInTest, ARestoreWhosePassFailsSaysSo) {
    seed(2);
    runTask(controller().captureLocalChanges());
    sync();
    ASSERT_TRUE(runTask(captureRecoverySnapshot(QStringLiteral("startup"), 1)));
    seed(1, 1200);
    service.setMethodSwitch("syncDeviceProgress", "error");
    EXPECT_GT(runTask(controller().restoreFromBackup()), 0);
    ASSERT_TRUE(test::spinUntil([] { return controller().activity() == DeviceSyncActivity::Error; },
                                std::chrono::seconds(30)));
    EXPECT_FALSE(controller().lastError().isEmpty());
    EXPECT_GT(controller().pendingCount(), 0) << "the restore is still owed to the account";
}

TEST_F(DeviceSyncPassStandInTest, FollowUpsBackOffWhileNothingSettles) {
    std::vector<std::chrono::milliseconds> delays;
    for (int i = 0; i < 6; ++i) {
        controller().scheduleFollowUpSync(false);
        delays.push_back(controller().passTimerInterval());
    }
    using std::chrono::seconds;
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{seconds(8), seconds(16), seconds(32), seconds(64),
                                                               seconds(75), seconds(75)}));
}


// A guest on this device signs in as demo, whose account has progress on the
// server; the session is not saved yet, only the sign-in's hash is known.
class PreLoginRecoveryEndToEnd : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("stand-in-session-1"));
        prefs = runTask(PreferencesStore::instance());
    }
    void TearDown() override {
        DeviceSyncController::resetForTesting();
        StandInClientTest::TearDown();
    }
    void watchAsGuest() {
        put(RecentlyViewedStore::episodeProgressKey(u"guest"),
            QStringLiteral(R"({"1003:0":{"position_seconds":300,"episode_index":1,"episode_title":"","updated_at":%1,"anime_title":"Guest title","poster_url":""}})")
                .arg(QDateTime::currentMSecsSinceEpoch()));
    }
    void watchAsDemo(qint64 animeId, qint64 position, qint64 atMs) {
        put(RecentlyViewedStore::episodeProgressKey(u"u1"),
            QStringLiteral(R"({"%1:0":{"position_seconds":%2,"episode_index":1,"episode_title":"","updated_at":%3,"anime_title":"Mine","poster_url":""}})")
                .arg(animeId)
                .arg(position)
                .arg(atMs));
    }
    void put(const QString& key, const QString& value) { runTask(prefs->setString(key, value)); }
    std::vector<Json> snapshots() { return readRecoverySnapshots(*prefs, 1); }
    QStringList snapshotKeys() {
        QStringList keys;
        const std::vector<Json> kept = snapshots();
        if (kept.empty()) return keys;
        for (const DeviceSyncProgressItem& item : parseSnapshotItems(kept[0]["items"])) keys << item.syncKey();
        keys.sort();
        return keys;
    }
    qsizetype previews() { return service.bodiesOf("getDeviceSyncState").size(); }

    std::shared_ptr<PreferencesStore> prefs;
};

TEST_F(PreLoginRecoveryEndToEnd, TheAccountIsKeptBeforeTheGuestsProgressMergesIn) {
    watchAsGuest();
    watchAsDemo(1005, 120, QDateTime::currentMSecsSinceEpoch());
    QStringList seenAtAdopt;
    registerGuestProgressAdoption();
    registerPreLoginRecovery();
    PreLoginProgressHooks hooks = preLoginProgressHooks();
    ASSERT_TRUE(hooks.captureRecovery);
    const auto adopt = hooks.adoptGuestRecentProgress;
    hooks.adoptGuestRecentProgress = [&, adopt](qint64 userId) -> Task<void> {
        seenAtAdopt = snapshotKeys();
        co_await adopt(userId);
    };
    setPreLoginProgressHooks(hooks);
    runTask(capturePreLoginProgress(nullptr, 1));
    registerGuestProgressAdoption();

    // Taken first: the server's two records and this device's own, not the guest's.
    EXPECT_EQ(seenAtAdopt, (QStringList{"kodik:1002:1:3", "recent:1001:2", "recent:1005:1"}));
    EXPECT_EQ(snapshots()[0]["reason"], "before_guest_import");
    const Json body = service.bodiesOf("getDeviceSyncState").last();
    EXPECT_EQ(body["preview"], 1);
    EXPECT_FALSE(body.contains("app_version"));
    // Then merged.
    EXPECT_TRUE(RecentlyViewedStore::readJsonMap(*prefs, RecentlyViewedStore::episodeProgressKey(u"u1")).contains("1003:0"));
}

TEST_F(PreLoginRecoveryEndToEnd, WhatIsKeptWhenThereIsLittleToKeep) {
    EXPECT_FALSE(runTask(capturePreLoginRecovery(0)));
    // No guest progress: nothing asked, nothing kept.
    EXPECT_FALSE(runTask(capturePreLoginRecovery(1)));
    EXPECT_EQ(previews(), 0);
    // Guest progress another user projected: not this user's to merge.
    watchAsGuest();
    runTask(prefs->setInt(QString::fromLatin1(kGuestProjectionOwnerKey), 3));
    EXPECT_FALSE(runTask(capturePreLoginRecovery(1)));
    EXPECT_EQ(previews(), 0);
    runTask(prefs->remove(QString::fromLatin1(kGuestProjectionOwnerKey)));

    // The server unreachable (or looping) and nothing local: nothing kept.
    for (const char* fault : {"error", "stuck-cursor"}) {
        SCOPED_TRACE(fault);
        service.setMethodSwitch("getDeviceSyncState", fault);
        EXPECT_FALSE(runTask(capturePreLoginRecovery(1)));
        EXPECT_TRUE(snapshots().empty());
        // With local progress: that alone.
        watchAsDemo(1005, 120, QDateTime::currentMSecsSinceEpoch());
        ASSERT_TRUE(runTask(capturePreLoginRecovery(1)));
        EXPECT_EQ(snapshotKeys(), QStringList{"recent:1005:1"});
        service.setMethodSwitch("getDeviceSyncState", fault, false);
        runTask(prefs->remove(RecentlyViewedStore::episodeProgressKey(u"u1")));
        runTask(writeRecoverySnapshots(*prefs, 1, {}));
    }

    // An empty account read successfully is kept too, forced.
    UserSession::instance().rememberUserHash(2, QStringLiteral("stand-in-session-2"));
    const std::optional<DeviceSyncSnapshotSummary> empty = runTask(capturePreLoginRecovery(2));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->itemCount, 0);
    EXPECT_EQ(readRecoverySnapshots(*prefs, 2).size(), 1u);
}


TEST_F(DeviceSyncPassStandInTest, TheSwitchesSendOneOrZeroAndSwitchingOnRereadsTheAccount) {
    runTask(controller().reloadState());
    ASSERT_TRUE(controller().enabled());
    const QString cursorKey = deviceSyncStateKey(u"cursor", 1);

    ASSERT_TRUE(runTask(controller().setSyncPreferences(true, false)));
    Json body = service.bodiesOf("setDeviceSyncPreferences").last();
    EXPECT_EQ(body["enabled"], 0);
    EXPECT_EQ(body["auto_sync"], 0);  // off with sync, whatever was asked
    EXPECT_FALSE(controller().enabled());
    EXPECT_FALSE(controller().autoSync());

    const auto passesBefore = service.bodiesOf("getDeviceSyncState").size() + service.bodiesOf("syncDeviceProgress").size();
    ASSERT_TRUE(runTask(controller().setSyncPreferences(false, true)));
    body = service.bodiesOf("setDeviceSyncPreferences").last();
    EXPECT_EQ(body["enabled"], 1);
    EXPECT_EQ(body["auto_sync"], 0);
    EXPECT_EQ(body["cursor"], "0");
    EXPECT_TRUE(controller().enabled());
    EXPECT_FALSE(controller().autoSync());
    // The manual pass after it was started, not awaited, and runs.
    ASSERT_TRUE(test::spinUntil([&] {
        return service.bodiesOf("getDeviceSyncState").size() + service.bodiesOf("syncDeviceProgress").size() > passesBefore;
    }));
    runTask(controller().reloadState());

    EXPECT_TRUE(failureText(DeviceSyncController::setPreferencesRequest({}, true, "x1", true, 1)).contains("Invalid cursor"));
    EXPECT_TRUE(failureText(DeviceSyncController::setPreferencesRequest({}, true, "0", true, 0)).contains("Must be positive"));
}

TEST_F(DeviceSyncPassStandInTest, ThePreviewListsWhatEachSideGetsAndItsFailures) {
    runTask(controller().reloadState());
    ASSERT_TRUE(controller().enabled());
    // This device watched on in a title the account lacks.
    seed(1, 1005);
    const std::optional<std::vector<DeviceSyncPreviewChange>> preview = runTask(controller().previewSync());
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->size(), 1u);
    EXPECT_EQ((*preview)[0].animeId, 1005);
    EXPECT_TRUE((*preview)[0].accountChanges);
    EXPECT_FALSE((*preview)[0].account);
    EXPECT_EQ(service.bodiesOf("getDeviceSyncState").last()["preview"], 1);
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Idle);

    service.setMethodSwitch("getDeviceSyncState", "stuck-cursor");
    EXPECT_FALSE(runTask(controller().previewSync()));
    EXPECT_TRUE(controller().lastError().endsWith("Device sync preview cursor did not advance"));
    EXPECT_EQ(controller().activity(), DeviceSyncActivity::Error);
    service.setMethodSwitch("getDeviceSyncState", "stuck-cursor", false);

    // With sync off nothing is asked.
    ASSERT_TRUE(runTask(controller().setSyncPreferences(false, false)));
    const auto asked = service.bodiesOf("getDeviceSyncState").size();
    EXPECT_FALSE(runTask(controller().previewSync()));
    EXPECT_EQ(service.bodiesOf("getDeviceSyncState").size(), asked);
}

}  // namespace
}  // namespace quorvinel
