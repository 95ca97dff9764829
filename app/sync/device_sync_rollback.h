#pragma once

// How every applied server state advances a restore's rollback, and how
// restored records are re-stamped so they win over the deletions the
// rollback sent before them.

#include "sync/device_sync_progress_item.h"
#include "sync/device_sync_rollback_state.h"
#include "sync/sync_ordered_map.h"

#include <vector>

namespace quorvinel {

using DeviceSyncItemsByKey = SyncOrderedMap<DeviceSyncProgressItem>;

DeviceSyncItemsByKey deviceSyncItemsByKey(const std::vector<DeviceSyncProgressItem>& items);

struct DeviceSyncRollbackOutcome {
    DeviceSyncRollbackState state;
    // Server records that are not yet this client's: they stay pending.
    SyncKeySet unsettledRecords;
    // Confirmed deletions of rollback keys: they stay pending too.
    SyncKeySet settledDeletions;
    SyncKeySet clearTombstones;
    SyncKeySet dropAwaitingDeletes;
    // Also dropped from the fingerprints.
    SyncKeySet dropAwaitingUpserts;
};

// Advances a copy of `state` by one applied server state; `referenceTime` is
// the later of the server's and this client's clock, `confirmedInflight` the
// records of the confirmed upload.
DeviceSyncRollbackOutcome reconcileRollback(const DeviceSyncRollbackState& state, const SyncIntMap& deletionTimes,
                                            const SyncKeySet& deletedKeys, const DeviceSyncItemsByKey& serverRecords,
                                            qint64 referenceTime, const DeviceSyncItemsByKey& confirmedInflight);

struct DeviceSyncActivation {
    DeviceSyncRollbackState state;
    // The local records re-stamped, to be written with their keys forced.
    std::vector<DeviceSyncProgressItem> stamped;
};

// Re-stamps the local record of every ready upsert, in map order, with
// strictly increasing times above `nowMs` and never below its ready time,
// and moves the key to the activated upserts. Ready keys without a local
// record stay ready.
DeviceSyncActivation stampReadyUpserts(const DeviceSyncRollbackState& state, const DeviceSyncItemsByKey& localRecords,
                                       qint64 nowMs);

}  // namespace quorvinel
