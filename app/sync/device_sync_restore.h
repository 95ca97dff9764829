#pragma once

// Putting the newest recovery snapshot back: its progress records into the
// two stores, its per-episode values into the preferences, and, when the
// snapshot is complete, what it lacks removed from the device.

#include "core/async/task.h"
#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvinel {

class PreferenceValue;
class PreferencesStore;

// Lists compare as lists of texts; anything else by equality.
bool preferenceValuesEqual(const std::optional<PreferenceValue>& a, const std::optional<PreferenceValue>& b);
// A progress key of `scope`: one of the three whole keys, or under one of
// the six per-title prefixes.
bool isProgressKeyOfScope(const QString& key, QStringView scope);
// The scope's per-episode keys that `snapshotPreferences` has no value for.
bool isEpisodeKeyMissingFromSnapshot(const QString& key, QStringView scope, const Json& snapshotPreferences);
// The keys the next sync deletes on the account: the snapshot's keys the
// restore put back (uploaded again once the deletion is confirmed, so they
// beat any copy there) and those the restore removed.
SyncKeySet restoreDeletionKeys(const SyncKeySet& removedKeys, const SyncKeySet& keysAfter,
                               const SyncKeySet& snapshotKeys);

SyncKeySet latestSnapshotItemKeys(const PreferencesStore& prefs, qint64 userId);
// Writes what differs; throws "Unable to restore preference "<key>"" on a
// refused write. The number written.
Task<qint64> restoreSnapshotPreferences(PreferencesStore& prefs, Json values);
// Records written or removed plus preference values written or removed; 0
// without a snapshot or for anyone but the signed-in user. Failures reach
// the caller.
Task<qint64> restoreLatestSnapshot(qint64 userId, qint64 restoreTimeMs);
// The same for one snapshot record as read back. The records come back
// stamped at the restore time, in their own order, so they outrank later
// versions the account holds.
Task<qint64> restoreSnapshotRecord(qint64 userId, Json record, qint64 restoreTimeMs);

// The guest scope's copy rebuilt from the user's scope, on each store's chain.
Task<void> refreshGuestRecentProjection(qint64 userId);
Task<void> refreshGuestKodikProjection(qint64 userId);

}  // namespace quorvinel
