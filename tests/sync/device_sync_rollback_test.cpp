#include "sync/device_sync_rollback.h"

#include "sync_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;
using Rollback = DeviceSyncRollbackState;
using test::kAt;

Item recent(qint64 animeId, qint64 position, qint64 at) {
    Item item;
    item.animeId = animeId;
    item.episode = 1;
    item.positionSeconds = position;
    item.updatedAtMs = at;
    return item;
}

const QString a = QStringLiteral("recent:1:1");
const QString b = QStringLiteral("recent:2:1");

struct ReconcileCase {
    const char* name;
    Rollback state;
    std::vector<Item> server;
    SyncIntMap deletionTimes;
    std::vector<Item> inflight;
    Rollback expected;
    SyncKeySet unsettled, settled, clearTombstones, dropDeletes, dropUpserts;
};

TEST(DeviceSyncRollback, ReconcileAdvancesEachKeyOnePhase) {
    const qint64 t = kAt + 1000;
    const ReconcileCase cases[] = {
        {"a pending delete still on the server is deleted again after its copy",
         Rollback({{a, kAt}}, {a}, {}, {}), {recent(1, 10, t + 50)}, {}, {},
         Rollback({{a, t + 51}}, {a}, {}, {}), {a}, {}, {}, {a}, {}},
        {"the reference time wins over an older copy", Rollback({{a, kAt}}, {a}, {}, {}), {recent(1, 10, kAt - 9)}, {},
         {}, Rollback({{a, t}}, {a}, {}, {}), {a}, {}, {}, {a}, {}},
        {"a confirmed deletion of a restored key makes it ready above the deletion", Rollback({{a, kAt}}, {a}, {}, {}),
         {}, {{a, t + 70}}, {}, Rollback({}, {a}, {{a, t + 71}}, {}), {}, {a}, {a}, {a}, {}},
        {"a removed key leaves once its deletion is confirmed", Rollback({{a, kAt}}, {}, {}, {}), {}, {{a, kAt}}, {},
         Rollback(), {}, {a}, {a}, {a}, {}},
        {"an activated key whose copy is ours apart from the time is done", Rollback({}, {a}, {}, {{a, t}}),
         {recent(1, 10, t + 5)}, {}, {recent(1, 10, t)}, Rollback(), {}, {}, {}, {}, {}},
        {"an activated key without the confirmed upload stays unsettled", Rollback({}, {a}, {}, {{a, t}}),
         {recent(1, 10, t)}, {}, {}, Rollback({}, {a}, {}, {{a, t}}), {a}, {}, {}, {}, {}},
        {"another device's copy sends an activated key back to pending delete", Rollback({}, {a}, {}, {{a, t}}),
         {recent(1, 99, t + 500)}, {}, {recent(1, 10, t)}, Rollback({{a, t + 501}}, {a}, {}, {}), {a}, {}, {}, {},
         {a}},
        {"a deletion by another device sends an activated key back to ready", Rollback({}, {a}, {}, {{a, t}}), {},
         {{a, t + 9}}, {}, Rollback({}, {a}, {{a, t + 10}}, {}), {}, {a}, {a}, {}, {a}},
        {"keys outside the rollback change nothing", Rollback({{a, kAt}}, {a}, {}, {}), {recent(2, 1, t)}, {{b, t}},
         {}, Rollback({{a, kAt}}, {a}, {}, {}), {}, {}, {}, {}, {}},
    };
    for (const ReconcileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SyncKeySet deleted;
        for (const auto& entry : c.deletionTimes) deleted.insert(entry.first);
        const Rollback before = c.state;
        const DeviceSyncRollbackOutcome out = reconcileRollback(c.state, c.deletionTimes, deleted,
                                                                deviceSyncItemsByKey(c.server), t,
                                                                deviceSyncItemsByKey(c.inflight));
        EXPECT_EQ(out.state, c.expected);
        EXPECT_EQ(out.unsettledRecords, c.unsettled);
        EXPECT_EQ(out.settledDeletions, c.settled);
        EXPECT_EQ(out.clearTombstones, c.clearTombstones);
        EXPECT_EQ(out.dropAwaitingDeletes, c.dropDeletes);
        EXPECT_EQ(out.dropAwaitingUpserts, c.dropUpserts);
        EXPECT_EQ(c.state, before);  // worked on a copy
    }
}

TEST(DeviceSyncRollback, DeletionWithoutTimeUsesTheReferenceTime) {
    const qint64 t = kAt;
    const DeviceSyncRollbackOutcome out =
        reconcileRollback(Rollback({{a, 5}}, {a}, {}, {}), {}, {a}, {}, t, {});
    EXPECT_EQ(out.state, Rollback({}, {a}, {{a, t + 1}}, {}));
}

TEST(DeviceSyncRollback, ActivationStampsStrictlyIncreasingTimes) {
    const QString c = QStringLiteral("recent:3:1");
    const qint64 now = kAt;
    // a is ready before now, b far after it, c has no local record.
    const Rollback ready({}, {a, b, c}, {{a, now - 50}, {b, now + 900}, {c, now + 5}}, {});
    const DeviceSyncActivation out =
        stampReadyUpserts(ready, deviceSyncItemsByKey({recent(1, 10, kAt - 1), recent(2, 20, kAt - 2)}), now);
    ASSERT_EQ(out.stamped.size(), 2u);
    EXPECT_EQ(out.stamped[0].syncKey(), a);
    EXPECT_EQ(out.stamped[0].updatedAtMs, now + 1);
    EXPECT_EQ(out.stamped[1].updatedAtMs, now + 900);
    EXPECT_EQ(out.stamped[1].positionSeconds, 20);
    EXPECT_EQ(out.state, Rollback({}, {a, b, c}, {{c, now + 5}}, {{a, now + 1}, {b, now + 900}}));

    // Two keys ready at the same time still get distinct, growing stamps.
    const DeviceSyncActivation tie = stampReadyUpserts(Rollback({}, {a, b}, {{a, now + 7}, {b, now + 7}}, {}),
                                                       deviceSyncItemsByKey({recent(1, 1, kAt), recent(2, 2, kAt)}), now);
    ASSERT_EQ(tie.stamped.size(), 2u);
    EXPECT_EQ(tie.stamped[0].updatedAtMs, now + 7);
    EXPECT_EQ(tie.stamped[1].updatedAtMs, now + 8);

    const DeviceSyncActivation none = stampReadyUpserts(Rollback({{a, 1}}, {a}, {}, {}), {}, now);
    EXPECT_TRUE(none.stamped.empty());
    EXPECT_EQ(none.state, Rollback({{a, 1}}, {a}, {}, {}));
}

}  // namespace
}  // namespace quorvinel
