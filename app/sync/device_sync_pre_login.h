#pragma once

// Before a sign-in merges the guest's progress into the account, the
// account's progress is kept as a recovery snapshot: this device's progress
// of the account laid over the account's server state, read as a preview
// that changes nothing on the server.

#include "core/async/task.h"
#include "sync/device_sync_progress_item.h"
#include "sync/device_sync_recovery_snapshots.h"
#include "sync/device_sync_server_state.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvinel {

struct DeviceSyncServerSnapshot {
    std::vector<DeviceSyncProgressItem> items;  // one per sync key
    SyncIntMap deletions;  // key -> ms
    std::optional<DeviceSyncServerState> lastState;
};

// Far beyond any real account; a server that hands out fresh cursors for
// ever must not hold the sign-in.
inline constexpr int kMaxPreviewPages = 24;

// Reads every page from cursor "0". Fails with "Device sync preview cursor
// did not advance" when a next cursor repeats, and with "Device sync preview
// is too large" past 24 pages.
Task<DeviceSyncServerSnapshot> readDeviceSyncPreview(std::function<Task<DeviceSyncServerState>(QString cursor)> fetchPage);

// Whether the guest scope holds progress this user may take over, once the
// store's queued operations are done.
Task<bool> hasGuestRecentlyViewedFor(qint64 userId);
Task<bool> hasGuestKodikProgressFor(qint64 userId);

// The "before_guest_import" snapshot; none when there is nothing to merge or
// nothing to keep. Its failures reach the caller.
Task<std::optional<DeviceSyncSnapshotSummary>> capturePreLoginRecovery(qint64 userId);
// Makes it the sign-in's recovery step, keeping the two adopt steps. Runs at
// start-up.
void registerPreLoginRecovery();

}  // namespace quorvinel
