#include "sync/device_sync_rollback.h"

#include <algorithm>

namespace quorvinel {
namespace {

// The four collections of a rollback state while they are being changed.
struct RollbackDraft {
    SyncIntMap pending;
    SyncKeySet resurrection;
    SyncIntMap ready;
    SyncIntMap activated;

    explicit RollbackDraft(const DeviceSyncRollbackState& state)
        : pending(state.pendingDeletes()), resurrection(state.resurrectionKeys()), ready(state.readyUpserts()),
          activated(state.activatedUpserts()) {}

    bool isUpsert(const QString& key) const { return ready.contains(key) || activated.contains(key); }
    void forget(const QString& key) {
        pending.remove(key);
        resurrection.remove(key);
        ready.remove(key);
        activated.remove(key);
    }
    DeviceSyncRollbackState build() const { return DeviceSyncRollbackState(pending, resurrection, ready, activated); }
};

}  // namespace

DeviceSyncItemsByKey deviceSyncItemsByKey(const std::vector<DeviceSyncProgressItem>& items) {
    DeviceSyncItemsByKey out;
    for (const DeviceSyncProgressItem& item : items) out.insert(item.syncKey(), item);
    return out;
}

DeviceSyncRollbackOutcome reconcileRollback(const DeviceSyncRollbackState& state, const SyncIntMap& deletionTimes,
                                            const SyncKeySet& deletedKeys, const DeviceSyncItemsByKey& serverRecords,
                                            qint64 referenceTime, const DeviceSyncItemsByKey& confirmedInflight) {
    RollbackDraft draft(state);
    DeviceSyncRollbackOutcome out;
    const qint64 t = referenceTime;
    for (const auto& [key, server] : serverRecords) {
        if (const std::optional<qint64> pendingAt = draft.pending.value(key)) {
            // The server still holds a record that must go: delete it again, later.
            draft.pending.insert(key, std::max({t, server.updatedAtMs + 1, *pendingAt + 1}));
            out.dropAwaitingDeletes.insert(key);
            out.unsettledRecords.insert(key);
        } else if (draft.isUpsert(key)) {
            const DeviceSyncProgressItem* sent = confirmedInflight.find(key);
            if (!sent) {
                out.unsettledRecords.insert(key);
            } else if (DeviceSyncProgressItem::sameContent(*sent, server)) {
                draft.forget(key);
            } else {
                draft.ready.remove(key);
                draft.activated.remove(key);
                draft.pending.insert(key, std::max({t, server.updatedAtMs + 1, qint64(1)}));
                out.dropAwaitingUpserts.insert(key);
                out.unsettledRecords.insert(key);
            }
        }
    }
    for (const QString& key : deletedKeys.values()) {
        const qint64 deletedAt = deletionTimes.value(key).value_or(t);
        const qint64 m = std::max(t, deletedAt + 1);
        if (draft.pending.remove(key)) {
            out.dropAwaitingDeletes.insert(key);
            out.settledDeletions.insert(key);
            out.clearTombstones.insert(key);
            if (draft.resurrection.contains(key)) {
                draft.ready.insert(key, m);
                draft.activated.remove(key);
            } else {
                draft.forget(key);
            }
        } else if (draft.isUpsert(key)) {
            draft.activated.remove(key);
            draft.ready.insert(key, m);
            out.dropAwaitingUpserts.insert(key);
            out.settledDeletions.insert(key);
            out.clearTombstones.insert(key);
        }
    }
    out.state = draft.build();
    return out;
}

DeviceSyncActivation stampReadyUpserts(const DeviceSyncRollbackState& state, const DeviceSyncItemsByKey& localRecords,
                                       qint64 nowMs) {
    RollbackDraft draft(state);
    DeviceSyncActivation out;
    qint64 last = nowMs;
    for (const auto& [key, readyAt] : state.readyUpserts()) {
        const DeviceSyncProgressItem* local = localRecords.find(key);
        if (!local) continue;
        const qint64 stamp = std::max(last + 1, readyAt);
        last = stamp;
        DeviceSyncProgressItem restamped = *local;
        restamped.updatedAtMs = stamp;
        out.stamped.push_back(std::move(restamped));
        draft.ready.remove(key);
        draft.activated.insert(key, stamp);
    }
    out.state = draft.build();
    return out;
}

}  // namespace quorvinel
