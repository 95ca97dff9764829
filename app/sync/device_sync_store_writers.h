#pragma once

// Writing the records and deletions of an applied server state into the two
// local progress stores, without overwriting local changes the server has
// not seen yet. Each call is one operation of its store's chain, so all of
// its writes persist together and never interleave with the player's.

#include "core/async/task.h"
#include "sync/device_sync_progress_item.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <vector>

namespace quorvinel {

class PreferencesStore;

struct DeviceSyncStoreWrite {
    // The server's records; each store takes those of its own kind.
    std::vector<DeviceSyncProgressItem> records;
    // Keys where the server wins whatever the local side holds.
    SyncKeySet forcedKeys;
    SyncKeySet deletedKeys;
    SyncIntMap deletionTimes;  // key -> deletion time in ms
    // Keys changed locally since the server last agreed.
    SyncKeySet changedKeys;
    // Keys the local side held when the write was planned: one of them gone
    // by the time the write runs was removed meanwhile, and stays removed.
    SyncKeySet heldKeys;
};

// A local slot survives everything while its key is changed and not forced.
bool deviceSyncKeepsLocal(const DeviceSyncStoreWrite& write, const QString& key);
// Whether a local slot of `key`, now missing, was removed after the write was
// planned (and so the server's record must not bring it back).
bool deviceSyncRemovedMeanwhile(const DeviceSyncStoreWrite& write, const QString& key);
// Whether the server's deletion removes a local slot of `key` last changed
// at `entryTimeMs`: not when the local side is kept, nor when the key is not
// forced and the deletion is older than the slot.
bool deviceSyncDeletionRemoves(const DeviceSyncStoreWrite& write, const QString& key, qint64 entryTimeMs);

// The operations on the stores' chains, for the progress scope `scope`.
Task<void> applySyncRecordsToRecentStore(DeviceSyncStoreWrite write, QString scope);
Task<void> applySyncRecordsToKodikStore(DeviceSyncStoreWrite write, QString scope);

// Their bodies, for callers already inside the store's chain. Each tells its
// store's listeners when it changed anything.
Task<void> writeSyncRecordsToRecentStore(PreferencesStore& store, QString scope, DeviceSyncStoreWrite write);
Task<void> writeSyncRecordsToKodikStore(PreferencesStore& store, QString scope, DeviceSyncStoreWrite write);

}  // namespace quorvinel
