#pragma once

// The two local progress stores read as synced records: the recently viewed
// list with its per-episode positions, and the voice-over player's progress.
// Device sync keeps no store of its own; these readers feed the pending
// count, the upload batches and the bookkeeping after every applied state.

#include "core/async/task.h"
#include "sync/device_sync_progress_item.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace quorvinel {

class PreferencesStore;

// The records of one progress scope's stores, newest first, one per sync key;
// `legacy`: the unscoped keys of older versions instead. Reads as they are:
// callers outside the stores' chains wait for them first.
std::vector<DeviceSyncProgressItem> collectRecentSyncItems(const PreferencesStore& store, QStringView scope,
                                                           bool legacy = false);
std::vector<DeviceSyncProgressItem> collectKodikSyncItems(const PreferencesStore& store, QStringView scope,
                                                          bool legacy = false);

// Both stores of `scope` once their queued operations have finished, joined
// through dedupeSyncItems.
Task<std::vector<DeviceSyncProgressItem>> collectLocalSyncItems(QString scope);

// A server record as the stores give it back: a recent record always has a
// list index (its slot), and neither season nor voice-over; a Kodik record
// has no list index. Records in this form survive the round trip server ->
// store -> collect with the same key and fingerprint.
DeviceSyncProgressItem storeNormalSyncItem(const DeviceSyncProgressItem& item);

}  // namespace quorvinel
