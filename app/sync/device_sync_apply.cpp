#include "sync/device_sync_controller.h"

#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_rollback.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_store_writers.h"
#include "sync/device_sync_values.h"

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;

const QString kZero = QStringLiteral("0");

QString jsonText(const SyncTextMap& map) { return dumpJsonText(syncMapJson(map)); }

QStringList keysOf(const std::vector<Item>& items) {
    QStringList keys;
    for (const Item& item : items) keys << item.syncKey();
    return keys;
}

Task<void> writeAwaitingUpserts(PreferencesStore& prefs, QString key, SyncTextMap map) {
    if (map.isEmpty()) {
        co_await removeSyncKey(prefs, key);
    } else {
        co_await putSyncString(prefs, key, jsonText(map));
    }
}

}  // namespace

bool batchAwaitsConfirmation(qint64 userId, const PreferencesStore& prefs, const DeviceSyncBatch& batch) {
    const SyncTextMap upserts = readSyncTextMap(storedSyncText(prefs, deviceSyncStateKey(u"awaiting_upserts", userId)));
    for (const Item& item : batch.items) {
        if (upserts.contains(item.syncKey())) return true;
    }
    const SyncIntMap deletes = readSyncIntMap(storedSyncText(prefs, deviceSyncStateKey(u"awaiting_deletes", userId)));
    for (const auto& entry : batch.tombstones) {
        if (deletes.contains(entry.first)) return true;
    }
    return false;
}

Task<void> markLegacyUploaded(qint64 userId, PreferencesStore& prefs, std::vector<Item> records) {
    const QString key = deviceSyncStateKey(u"legacy_uploaded", userId);
    const std::optional<QStringList> stored = prefs.get(key) && prefs.get(key)->asStringList()
                                                  ? std::optional<QStringList>(*prefs.get(key)->asStringList())
                                                  : std::nullopt;
    QStringList keys = stored.value_or(QStringList());
    for (const Item& record : records) {
        const QString syncKey = record.syncKey();
        if (!keys.contains(syncKey)) keys << syncKey;
    }
    if (stored != keys) co_await putSyncStringList(prefs, key, keys);
}

Task<void> DeviceSyncController::applyServerState(DeviceSyncServerState state, DeviceSyncSession session,
                                                  std::optional<DeviceSyncBatch> batch, bool markLastSync) {
    if (!_isSameSession(session) || !state.isAcceptable(revision_)) co_return;
    const qint64 userId = session.userId;
    const auto key = [userId](QStringView part) { return deviceSyncStateKey(part, userId); };
    // Compared in the form the stores give records back, so a record that
    // made the round trip is not pending for ever.
    for (Item& item : state.items) item = storeNormalSyncItem(item);
    const std::shared_ptr<PreferencesStore> prefsHandle = co_await PreferencesStore::instance();
    if (!_isSameSession(session)) co_return;
    PreferencesStore& prefs = *prefsHandle;

    // The account's switches.
    const bool enabled = state.enabled;
    const bool autoSync = enabled && state.autoSync;
    const qint64 confirmedSeq = std::max<qint64>(0, state.lastClientSeq);
    const auto adoptSwitches = [&]() -> Task<void> {
        if (state.resetRequired) {
            co_await putSyncString(prefs, key(u"revision"), kZero);
            co_await putSyncString(prefs, key(u"cursor"), kZero);
            co_await removeSyncKey(prefs, key(u"fingerprints"));
            co_await removeSyncKey(prefs, key(u"baseline"));
        }
        co_await putSyncInt(prefs, key(u"confirmed_seq"), confirmedSeq);
        co_await putSyncBool(prefs, key(u"enabled"), enabled);
        co_await putSyncBool(prefs, key(u"auto"), autoSync);
    };
    co_await prefs.runInBatch(adoptSwitches);
    if (!_isSameSession(session)) co_return;
    if (state.resetRequired) {
        revision_ = kZero;
        cursor_ = kZero;
    }
    enabled_ = enabled;
    autoSync_ = autoSync;
    devices_ = state.devices;
    confirmedSeq_ = confirmedSeq;

    if (!enabled_) {
        // Nothing reaches the stores while sync is off.
        if (state.resetRequired || isRevisionNotOlder(state.revision, revision_)) {
            co_await putSyncString(prefs, key(u"revision"), state.revision);
            if (!_isSameSession(session)) co_return;
            revision_ = state.revision;
        }
        hasLegacyProgress_ = legacyImportAvailable(userId, prefs);
        co_await recountPending(userId, prefs);
        if (!_isSameSession(session)) co_return;
        restartPeriodicSync();
        notify();
        co_return;
    }

    const QString scope = progressScopeOfUser(userId);
    const std::vector<Item> before = co_await collectLocalSyncItems(scope);
    if (!_isSameSession(session)) co_return;
    // What is here now stays recoverable before another device's changes land.
    co_await captureRecoverySnapshot(userId, QStringLiteral("before_remote_apply"), true, kRemoteApplySnapshotInterval,
                                     before);
    if (!_isSameSession(session)) co_return;
    // A deletion the capture has not seen yet (the app closed within its
    // delay) must not be undone by the server's copy.
    co_await updateTombstonesFromBaseline(userId, prefs, before);
    if (!_isSameSession(session)) co_return;

    SyncTextMap fingerprints = readSyncTextMap(storedSyncText(prefs, key(u"fingerprints")));
    SyncIntMap tombstones = readSyncIntMap(storedSyncText(prefs, key(u"tombstones")));
    SyncTextMap upserts = readSyncTextMap(storedSyncText(prefs, key(u"awaiting_upserts")));
    SyncIntMap deletes = readSyncIntMap(storedSyncText(prefs, key(u"awaiting_deletes")));
    const DeviceSyncRollbackState rollback = DeviceSyncRollbackState::load(prefs, userId);
    for (const auto& [pendingKey, at] : rollback.pendingDeletes()) tombstones.insert(pendingKey, at);

    if (batch) {
        for (const Item& item : batch->items) upserts.insert(item.syncKey(), item.fingerprint());
        for (const auto& [deletedKey, at] : batch->tombstones) deletes.insert(deletedKey, at);
        const auto storeAwaiting = [&]() -> Task<void> {
            co_await putSyncString(prefs, key(u"awaiting_upserts"), jsonText(upserts));
            co_await writeSyncIntMap(prefs, key(u"awaiting_deletes"), deletes);
        };
        co_await prefs.runInBatch(storeAwaiting);
        if (!_isSameSession(session)) co_return;
    }

    // Keys changed on this device since the server last agreed.
    const DeviceSyncItemsByKey local = deviceSyncItemsByKey(before);
    const SyncKeySet rollbackKeys = rollback.rollbackKeys();
    SyncKeySet changed;
    for (const auto& [localKey, item] : local) {
        if (fingerprints.value(localKey) != item.fingerprint()) changed.insert(localKey);
    }
    for (const auto& entry : tombstones) changed.insert(entry.first);
    for (const QString& rollbackKey : rollbackKeys.values()) changed.insert(rollbackKey);

    // The records of the confirmed upload.
    std::optional<DeviceSyncBatch> confirmed = batch;
    if (!confirmed) confirmed = DeviceSyncBatch::fromStoredJson(storedSyncText(prefs, key(u"inflight")).value_or(QString()));
    DeviceSyncItemsByKey inflight;
    if (confirmed && confirmedSeq_ >= confirmed->clientSeq) inflight = deviceSyncItemsByKey(confirmed->items);

    // Where the local side is exactly what this client sent, the server wins.
    const DeviceSyncItemsByKey server = deviceSyncItemsByKey(state.items);
    SyncKeySet forced;
    for (const auto& [serverKey, record] : server) {
        if (const Item* mine = local.find(serverKey)) {
            const Item* sent = inflight.find(serverKey);
            if (upserts.value(serverKey) == mine->fingerprint() &&
                (!rollbackKeys.contains(serverKey) || (sent && Item::sameContent(*sent, record)))) {
                forced.insert(serverKey);
            }
        } else if (deletes.contains(serverKey)) {
            forced.insert(serverKey);
        }
    }
    for (const QString& deletedKey : state.deletedKeys.values()) {
        if (const Item* mine = local.find(deletedKey)) {
            if (upserts.value(deletedKey) == mine->fingerprint()) forced.insert(deletedKey);
        } else if (deletes.contains(deletedKey)) {
            forced.insert(deletedKey);
        }
    }

    if (!state.items.empty() || !state.deletedKeys.isEmpty()) {
        SyncKeySet held;
        for (const auto& [localKey, item] : local) held.insert(localKey);
        DeviceSyncStoreWrite write{state.items, forced, state.deletedKeys, state.deletionTimes, changed, held};
        DeviceSyncApplyingGuard applying(*this);
        co_await applySyncRecordsToRecentStore(write, scope);
        if (!_isSameSession(session)) co_return;
        co_await applySyncRecordsToKodikStore(write, scope);
    }
    if (!_isSameSession(session)) co_return;
    std::vector<Item> after = co_await collectLocalSyncItems(scope);
    if (!_isSameSession(session)) co_return;

    const qint64 now = deviceSyncNowMs();
    const qint64 referenceTime = state.serverTimeMs > 0 ? std::max(state.serverTimeMs, now) : now;
    const DeviceSyncRollbackOutcome outcome =
        reconcileRollback(rollback, state.deletionTimes, state.deletedKeys, server, referenceTime, inflight);
    for (const QString& dropped : outcome.dropAwaitingDeletes.values()) deletes.remove(dropped);
    for (const QString& dropped : outcome.dropAwaitingUpserts.values()) {
        upserts.remove(dropped);
        fingerprints.remove(dropped);
    }
    for (const auto& [pendingKey, at] : outcome.state.pendingDeletes()) tombstones.insert(pendingKey, at);
    for (const QString& cleared : outcome.clearTombstones.values()) tombstones.remove(cleared);
    DeviceSyncRollbackState advanced = outcome.state;
    co_await DeviceSyncRollbackState::save(prefs, userId, advanced);
    if (!_isSameSession(session)) co_return;
    if (!advanced.readyUpserts().isEmpty()) {
        after = co_await activateReadyUpserts(userId, advanced, after);
        if (!_isSameSession(session)) co_return;
    }
    // A title removed while this state was applied is missing from the new
    // baseline yet had no tombstone at the first read: stamped now, or the
    // account's copy would come back at the next pass.
    if (!after.empty()) {
        const DeviceSyncItemsByKey kept = deviceSyncItemsByKey(after);
        QStringList vanished;
        for (const auto& [localKey, item] : local) {
            if (!kept.contains(localKey) && !state.deletedKeys.contains(localKey)) vanished << localKey;
        }
        tombstones = tombstonesForRemovedKeys(vanished, {}, now, tombstones);
    }
    for (const QString& rollbackKey : advanced.rollbackKeys().values()) {
        tombstones.remove(rollbackKey);
        deletes.remove(rollbackKey);
    }

    // What the server now holds as this device does is in step.
    const DeviceSyncItemsByKey settled = deviceSyncItemsByKey(after);
    for (const auto& [serverKey, record] : server) {
        if (outcome.unsettledRecords.contains(serverKey)) {
            fingerprints.remove(serverKey);
            continue;
        }
        const Item* mine = settled.find(serverKey);
        if (mine && mine->fingerprint() == record.fingerprint()) fingerprints.insert(serverKey, record.fingerprint());
        upserts.remove(serverKey);
        if (deletes.remove(serverKey)) tombstones.remove(serverKey);
    }
    for (const QString& deletedKey : state.deletedKeys.values()) {
        if (outcome.settledDeletions.contains(deletedKey)) {
            fingerprints.remove(deletedKey);
            continue;
        }
        if (!settled.contains(deletedKey)) fingerprints.remove(deletedKey);
        upserts.remove(deletedKey);
        if (deletes.remove(deletedKey)) tombstones.remove(deletedKey);
    }

    const bool advanceCursor = state.resetRequired || isRevisionNotOlder(state.nextCursor, cursor_);
    const bool complete = !state.hasMore;
    const qint64 lastSync = state.serverTimeMs > 0 ? state.serverTimeMs : now;
    const auto storeBookkeeping = [&]() -> Task<void> {
        co_await putSyncString(prefs, key(u"fingerprints"), jsonText(fingerprints));
        co_await putSyncStringList(prefs, key(u"baseline"), keysOf(after));
        co_await DeviceSyncRollbackState::save(prefs, userId, advanced);
        co_await writeSyncIntMap(prefs, key(u"tombstones"), tombstones);
        co_await writeAwaitingUpserts(prefs, key(u"awaiting_upserts"), upserts);
        co_await writeSyncIntMap(prefs, key(u"awaiting_deletes"), deletes);
        if (advanceCursor) co_await putSyncString(prefs, key(u"cursor"), state.nextCursor);
        if (complete) co_await putSyncString(prefs, key(u"revision"), state.revision);
        if (batch && !batchAwaitsConfirmation(userId, prefs, *batch)) {
            const std::optional<DeviceSyncBatch> stored =
                DeviceSyncBatch::fromStoredJson(storedSyncText(prefs, key(u"inflight")).value_or(QString()));
            if (stored && stored->batchId == batch->batchId) {
                if (batch->legacyImport) co_await markLegacyUploaded(userId, prefs, batch->items);
                co_await removeSyncKey(prefs, key(u"inflight"));
            }
        }
        if (markLastSync) co_await putSyncInt(prefs, key(u"last_sync"), lastSync);
    };
    co_await prefs.runInBatch(storeBookkeeping);
    if (!_isSameSession(session)) co_return;
    if (advanceCursor) cursor_ = state.nextCursor;
    if (complete) revision_ = state.revision;
    if (markLastSync) lastSyncAtMs_ = lastSync;

    hasLegacyProgress_ = legacyImportAvailable(userId, prefs);
    co_await recountPending(userId, prefs, std::move(after));
    if (!_isSameSession(session)) co_return;
    restartPeriodicSync();
    notify();
}

Task<void> DeviceSyncController::prepareRollback(qint64 userId, PreferencesStore& prefs) {
    DeviceSyncRollbackState rollback = DeviceSyncRollbackState::load(prefs, userId);
    if (rollback.isEmpty()) co_return;
    const DeviceSyncSession session = sessionSnapshot();
    const auto key = [userId](QStringView part) { return deviceSyncStateKey(part, userId); };
    SyncIntMap tombstones = readSyncIntMap(storedSyncText(prefs, key(u"tombstones")));
    SyncIntMap deletes = readSyncIntMap(storedSyncText(prefs, key(u"awaiting_deletes")));
    SyncTextMap upserts = readSyncTextMap(storedSyncText(prefs, key(u"awaiting_upserts")));
    for (const auto& entry : rollback.pendingDeletes()) upserts.remove(entry.first);
    for (const auto& entry : rollback.readyUpserts()) upserts.remove(entry.first);
    for (const auto& [pendingKey, at] : rollback.pendingDeletes()) {
        tombstones.insert(pendingKey, at);
        // Sent with another time: it goes again with the pending one.
        const std::optional<qint64> sent = deletes.value(pendingKey);
        if (sent && *sent != at) deletes.remove(pendingKey);
    }
    if (!rollback.readyUpserts().isEmpty()) {
        co_await activateReadyUpserts(userId, rollback);
        if (!_isSameSession(session)) co_return;
    }
    for (const QString& rollbackKey : rollback.rollbackKeys().values()) {
        tombstones.remove(rollbackKey);
        deletes.remove(rollbackKey);
    }
    const auto store = [&]() -> Task<void> {
        co_await DeviceSyncRollbackState::save(prefs, userId, rollback);
        co_await writeSyncIntMap(prefs, key(u"tombstones"), tombstones);
        co_await writeSyncIntMap(prefs, key(u"awaiting_deletes"), deletes);
        co_await writeAwaitingUpserts(prefs, key(u"awaiting_upserts"), upserts);
    };
    co_await prefs.runInBatch(store);
}

Task<std::vector<Item>> DeviceSyncController::activateReadyUpserts(qint64 userId, DeviceSyncRollbackState& state,
                                                                   std::optional<std::vector<Item>> local) {
    const DeviceSyncSession session = sessionSnapshot();
    const QString scope = progressScopeOfUser(userId);
    std::vector<Item> records;
    if (local) {
        records = std::move(*local);
    } else {
        records = co_await collectLocalSyncItems(scope);
    }
    if (state.readyUpserts().isEmpty() || !_isSameSession(session)) co_return records;
    const DeviceSyncActivation activation = stampReadyUpserts(state, deviceSyncItemsByKey(records), deviceSyncNowMs());
    if (activation.stamped.empty()) co_return records;
    DeviceSyncStoreWrite write;
    write.records = activation.stamped;
    for (const Item& item : activation.stamped) write.forcedKeys.insert(item.syncKey());
    {
        DeviceSyncApplyingGuard applying(*this);
        co_await applySyncRecordsToRecentStore(write, scope);
        if (!_isSameSession(session)) co_return records;
        co_await applySyncRecordsToKodikStore(write, scope);
    }
    if (!_isSameSession(session)) co_return records;
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    if (!_isSameSession(session)) co_return records;
    co_await DeviceSyncRollbackState::save(*prefs, userId, activation.state);
    state = activation.state;
    if (!_isSameSession(session)) co_return records;
    co_return co_await collectLocalSyncItems(scope);
}

}  // namespace quorvinel
