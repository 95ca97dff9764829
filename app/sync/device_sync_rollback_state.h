#pragma once

#include "core/async/task.h"
#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <optional>

namespace quorvinel {

class PreferencesStore;

// The bookkeeping of a restore from a recovery snapshot: which keys must
// still be deleted on the server, which restored records must come back, and
// which are re-stamped and waiting for the server's copy. A value whose
// invariants hold from construction on:
//   1. a pending delete is in neither upsert map;
//   2. an activated upsert is not a ready one;
//   3. upserts are resurrection keys;
//   4. a resurrection key is in one of the three maps.
class DeviceSyncRollbackState {
public:
    static constexpr qsizetype kMaxStoredLength = 8'388'608;
    static constexpr qsizetype kMaxEntries = 10'000;

    DeviceSyncRollbackState() = default;
    DeviceSyncRollbackState(SyncIntMap pendingDeletes, SyncKeySet resurrectionKeys, SyncIntMap readyUpserts,
                            SyncIntMap activatedUpserts);

    static DeviceSyncRollbackState empty() { return {}; }
    // The stored "rollback_phase" of the user; empty when absent, unreadable
    // or for a guest.
    static DeviceSyncRollbackState load(const PreferencesStore& prefs, qint64 userId);
    // None for missing, empty, oversized or broken text and any version but 1.
    static std::optional<DeviceSyncRollbackState> fromJson(const QString& text);
    // Removes "rollback_phase" for an empty state, else writes its JSON. A
    // guest has no state: nothing is written. A refused write throws.
    static Task<void> save(PreferencesStore& prefs, qint64 userId, DeviceSyncRollbackState state);

    DeviceSyncRollbackState copy() const;
    Json toJson() const;

    bool isEmpty() const { return pendingDeletes_.isEmpty() && readyUpserts_.isEmpty() && activatedUpserts_.isEmpty(); }
    // The keys of the ready and the activated upserts.
    SyncKeySet rollbackKeys() const;

    const SyncIntMap& pendingDeletes() const { return pendingDeletes_; }
    const SyncKeySet& resurrectionKeys() const { return resurrectionKeys_; }
    const SyncIntMap& readyUpserts() const { return readyUpserts_; }
    const SyncIntMap& activatedUpserts() const { return activatedUpserts_; }

    bool operator==(const DeviceSyncRollbackState&) const = default;

private:
    SyncIntMap pendingDeletes_;
    SyncKeySet resurrectionKeys_;
    SyncIntMap readyUpserts_;
    SyncIntMap activatedUpserts_;
};

}  // namespace quorvinel
