#include "sync/device_sync_local_state.h"
#include "sync/device_sync_rollback_state.h"

#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "support/run_task.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::FakePreferencesPlatform;
using test::runTask;
using Rollback = DeviceSyncRollbackState;

class DeviceSyncLocalStateTest : public ::testing::Test {
protected:
    void SetUp() override { prefs = runTask(PreferencesStore::create(platform)); }

    int writeCalls() const { return int(platform->calls.size()); }
    std::optional<QString> stored(const QString& key) const { return storedSyncText(*prefs, key); }

    std::shared_ptr<FakePreferencesPlatform> platform = std::make_shared<FakePreferencesPlatform>();
    std::shared_ptr<PreferencesStore> prefs;
};

TEST_F(DeviceSyncLocalStateTest, KeysNameThePartAndTheUser) {
    EXPECT_EQ(deviceSyncStateKey(u"cursor", 42), QStringLiteral("device_sync_cursor_v1_u42"));
    EXPECT_EQ(deviceSyncStateKey(u"rollback_phase", 7), QStringLiteral("device_sync_rollback_phase_v1_u7"));
    EXPECT_NE(deviceSyncStateKey(u"tombstones", 4), deviceSyncStateKey(u"tombstones", 42));
}

TEST_F(DeviceSyncLocalStateTest, StoredMapsReadEntryByEntry) {
    EXPECT_EQ(readSyncIntMap(QStringLiteral(R"({"a": "17", " b ": 5, "": 3, "c": 0})")), (SyncIntMap{{"a", 17}, {"b", 5}}));
    const std::pair<const char*, SyncIntMap> ints[] = {
        {R"({"z": 2, "y": 1})", {{"z", 2}, {"y", 1}}},  // stored order
        {R"({"a": -1, "b": 1.5, "c": "x", "d": null, "e": true, "f": [1], "g": "0x10"})", {{"g", 16}}},
        {"[1, 2]", {}},
        {R"("text")", {}},
        {"{broken", {}},
        {"  ", {}},
    };
    for (const auto& [text, expected] : ints) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readSyncIntMap(QString::fromUtf8(text)), expected);
    }
    EXPECT_EQ(readSyncIntMap(std::nullopt), SyncIntMap());
    const QString longKey(241, u'k');
    EXPECT_EQ(readSyncIntMap(QStringLiteral(R"({"%1": 4, "%2": 5})").arg(longKey, longKey.left(240))),
              (SyncIntMap{{longKey.left(240), 5}}));

    EXPECT_EQ(readSyncTextMap(QStringLiteral(R"({"recent:1:1": "{\"a\":1}", "n": 5, "b": true})")),
              (SyncTextMap{{"recent:1:1", R"({"a":1})"}, {"n", "5"}, {"b", "true"}}));
    EXPECT_EQ(readSyncTextMap(QStringLiteral("[]")), SyncTextMap());
    EXPECT_EQ(readSyncTextMap(QStringLiteral("{")), SyncTextMap());
    EXPECT_EQ(readSyncTextMap(std::nullopt), SyncTextMap());
}

TEST_F(DeviceSyncLocalStateTest, IntMapsAreWrittenOnlyWhenTheirTextChanges) {
    const QString key = deviceSyncStateKey(u"tombstones", 42);
    const SyncIntMap tombstones{{"recent:1:1", 5}, {"kodik:2:0:0", 7}};
    runTask(writeSyncIntMap(*prefs, key, tombstones));
    EXPECT_EQ(stored(key), QStringLiteral(R"({"recent:1:1":5,"kodik:2:0:0":7})"));
    EXPECT_EQ(writeCalls(), 1);
    runTask(writeSyncIntMap(*prefs, key, tombstones));
    EXPECT_EQ(writeCalls(), 1);
    EXPECT_EQ(readSyncIntMap(stored(key)), tombstones);

    runTask(writeSyncIntMap(*prefs, key, {}));
    EXPECT_FALSE(prefs->containsKey(key));
    EXPECT_EQ(writeCalls(), 2);
    runTask(writeSyncIntMap(*prefs, key, {}));
    EXPECT_EQ(writeCalls(), 2);

    platform->replies = {FakePreferencesPlatform::Reply::refuse};
    EXPECT_EQ(test::failureText(writeSyncIntMap(*prefs, key, tombstones)),
              QStringLiteral(R"(Unable to persist preference "device_sync_tombstones_v1_u42")"));
    EXPECT_FALSE(prefs->containsKey(key));
}

TEST_F(DeviceSyncLocalStateTest, RemovedBaselineKeysBecomeTombstones) {
    const SyncIntMap existing{{"c", 5}};
    EXPECT_EQ(tombstonesForRemovedKeys({"a", "b", "c", " d ", ""}, {"a"}, 900, existing),
              (SyncIntMap{{"c", 5}, {"b", 900}, {"d", 900}}));
    EXPECT_EQ(tombstonesForRemovedKeys({}, {"a"}, 900, existing), existing);
    EXPECT_EQ(tombstonesForRemovedKeys({"a"}, {"a"}, 900, {}), SyncIntMap());
}

TEST_F(DeviceSyncLocalStateTest, RollbackInvariantsHoldOnEveryBuild) {
    struct Row {
        const char* name;
        Rollback built;
        SyncIntMap pending;
        SyncKeySet resurrection;
        SyncIntMap ready;
        SyncIntMap activated;
    } rows[] = {
        {"a pending delete leaves both upsert maps",
         Rollback({{"k", 1}}, {"k"}, {{"k", 2}}, {{"k", 3}}), {{"k", 1}}, {"k"}, {}, {}},
        {"an activated upsert is not ready", Rollback({}, {"k"}, {{"k", 2}}, {{"k", 3}}), {}, {"k"}, {}, {{"k", 3}}},
        {"upserts need a resurrection key", Rollback({}, {"r"}, {{"k", 2}, {"r", 4}}, {{"j", 3}}), {}, {"r"},
         {{"r", 4}}, {}},
        {"a resurrection key needs an entry", Rollback({{"p", 1}}, {"lonely", "p"}, {}, {}), {{"p", 1}}, {"p"}, {}, {}},
        {"a ready and activated key without resurrection leaves both",
         Rollback({}, {}, {{"k", 2}}, {{"k", 3}}), {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.built.pendingDeletes(), row.pending);
        EXPECT_EQ(row.built.resurrectionKeys(), row.resurrection);
        EXPECT_EQ(row.built.readyUpserts(), row.ready);
        EXPECT_EQ(row.built.activatedUpserts(), row.activated);
        EXPECT_EQ(row.built.copy(), row.built);
        EXPECT_EQ(Rollback::fromJson(dumpJsonText(row.built.toJson())), row.built);
    }
    const Rollback state({}, {"a", "b"}, {{"a", 1}}, {{"b", 2}});
    EXPECT_EQ(state.rollbackKeys(), (SyncKeySet{"a", "b"}));
    EXPECT_FALSE(state.isEmpty());
    EXPECT_TRUE(Rollback::empty().isEmpty());
    EXPECT_TRUE(Rollback({}, {"a"}, {}, {}).isEmpty());
}

TEST_F(DeviceSyncLocalStateTest, RollbackTextKeepsItsEntryOrder) {
    const Rollback state({{"p2", 9}, {"p1", 8}}, {"r2", "r1"}, {{"r2", 5}}, {{"r1", 6}});
    const QString golden = QStringLiteral(
        R"({"version":1,"pending_deletes":{"p2":9,"p1":8},"resurrection_keys":["r2","r1"],)"
        R"("ready_upserts":{"r2":5},"activated_upserts":{"r1":6}})");
    EXPECT_EQ(dumpJsonText(state.toJson()), golden);
    EXPECT_EQ(Rollback::fromJson(golden), state);
    EXPECT_EQ(dumpJsonText(Rollback::empty().toJson()),
              QStringLiteral(R"({"version":1,"pending_deletes":{},"resurrection_keys":[],"ready_upserts":{},)"
                             R"("activated_upserts":{}})"));
}

TEST_F(DeviceSyncLocalStateTest, RollbackTextsThatDoNotRead) {
    const QString valid = dumpJsonText(Rollback({{"p", 1}}, {}, {}, {}).toJson());
    const std::pair<const char*, QString> refused[] = {
        {"empty", QString()},
        {"version 2", QStringLiteral(R"({"version":2,"pending_deletes":{"p":1}})")},
        {"no version", QStringLiteral(R"({"pending_deletes":{"p":1}})")},
        {"version 1.0", QStringLiteral(R"({"version":1.0,"pending_deletes":{"p":1}})")},
        {"a list", QStringLiteral("[1]")},
        {"broken", QStringLiteral("{\"version\":1")},
        {"over 8,388,608 characters", valid + QString(8'388'609 - valid.size(), u' ')},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Rollback::fromJson(text), std::nullopt);
    }
    EXPECT_EQ(Rollback::fromJson(valid + QString(8'388'608 - valid.size(), u' ')), Rollback({{"p", 1}}, {}, {}, {}));
    EXPECT_EQ(Rollback::fromJson(QStringLiteral(
                  R"({"version":"1","pending_deletes":{" p ":"5","":1,"z":0},"resurrection_keys":[" r ",7,""],)"
                  R"("ready_upserts":[],"activated_upserts":{"r":2,"7":"x"}})")),
              Rollback({{"p", 5}}, {"r", "7"}, {}, {{"r", 2}}));
}

TEST_F(DeviceSyncLocalStateTest, RollbackStateIsKeptPerUser) {
    const QString key42 = deviceSyncStateKey(u"rollback_phase", 42);
    const Rollback state({{"recent:1:1", 5}}, {}, {}, {});
    runTask(Rollback::save(*prefs, 42, state));
    EXPECT_EQ(stored(key42), dumpJsonText(state.toJson()));
    EXPECT_EQ(Rollback::load(*prefs, 42), state);
    EXPECT_TRUE(Rollback::load(*prefs, 43).isEmpty());

    // A guest has no state: nothing is written or read.
    const int callsBefore = writeCalls();
    runTask(Rollback::save(*prefs, 0, state));
    EXPECT_EQ(writeCalls(), callsBefore);
    runTask(prefs->setString(deviceSyncStateKey(u"rollback_phase", 0), dumpJsonText(state.toJson())));
    EXPECT_TRUE(Rollback::load(*prefs, 0).isEmpty());

    // Unreadable or mistyped stored values read as the empty state.
    runTask(prefs->setString(key42, QStringLiteral(R"({"version":2,"pending_deletes":{"k":1}})")));
    EXPECT_TRUE(Rollback::load(*prefs, 42).isEmpty());
    runTask(prefs->setInt(key42, 5));
    EXPECT_TRUE(Rollback::load(*prefs, 42).isEmpty());

    runTask(Rollback::save(*prefs, 42, state));
    runTask(Rollback::save(*prefs, 42, Rollback({}, {"lonely"}, {}, {})));
    EXPECT_FALSE(prefs->containsKey(key42));
    EXPECT_EQ(Rollback::load(*prefs, 42), Rollback::empty());

    platform->replies = {FakePreferencesPlatform::Reply::refuse};
    EXPECT_EQ(test::failureText(Rollback::save(*prefs, 42, state)),
              QStringLiteral(R"(Unable to persist preference "device_sync_rollback_phase_v1_u42")"));
}

}  // namespace
}  // namespace quorvinel
