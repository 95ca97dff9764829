// The settings' sync section drives these: the account's switches and the
// preview of what a manual sync will change.
#include "sync/device_sync_controller.h"

#include "core/errors.h"

#include <QDebug>
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "core/progress/scoped_progress_store.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_pre_login.h"
#include "sync/device_sync_restore.h"
#include "sync/device_sync_rollback_state.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

namespace quorvinel {

using Changes = std::vector<DeviceSyncPreviewChange>;

Task<std::optional<DeviceSyncServerState>> DeviceSyncController::setSyncPreferences(bool autoSync, bool enabled) {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session, autoSync, enabled]() -> Task<std::optional<DeviceSyncServerState>> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return std::nullopt;
        co_return co_await setSyncPreferencesBody(session, autoSync, enabled);
    });
}

Task<std::optional<std::vector<DeviceSyncPreviewChange>>> DeviceSyncController::previewSync() {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session]() -> Task<std::optional<Changes>> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return std::nullopt;
        co_return co_await previewSyncBody(session);
    });
}

Task<std::optional<DeviceSyncServerState>> DeviceSyncController::setSyncPreferencesBody(DeviceSyncSession session,
                                                                                         bool autoSync, bool enabled) {
    try {
        if (enabled && !enabled_) {
            // Switched on: the account is read again from its start. A
            // refused write of the rewound cursor fails the switch like the
            // request would, shown on the panel rather than thrown past it.
            cursor_ = QStringLiteral("0");
            const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
            if (!_isSameSession(session)) co_return std::nullopt;
            co_await putSyncString(*prefs, deviceSyncStateKey(u"cursor", session.userId), cursor_);
            if (!_isSameSession(session)) co_return std::nullopt;
        }
        activity_ = DeviceSyncActivity::Loading;
        lastError_.clear();
        notify();
        const Json reply = co_await setPreferencesRequest(appVersion_, enabled && autoSync, cursor_, enabled, session.userId);
        if (!_isSameSession(session)) co_return std::nullopt;
        const DeviceSyncServerState state = DeviceSyncServerState::fromJson(reply);
        co_await applyServerState(state, session);
        if (!_isSameSession(session)) co_return std::nullopt;
        activity_ = DeviceSyncActivity::Idle;
        restartPeriodicSync();
        notify();
        // Queued behind this body on the chain, never awaited here.
        if (enabled_) launch([this]() -> Task<void> { co_await syncNow(true); });
        co_return state;
    } catch (...) {
        failOperation(session, std::current_exception());
        co_return std::nullopt;
    }
}

Task<std::optional<std::vector<DeviceSyncPreviewChange>>> DeviceSyncController::previewSyncBody(DeviceSyncSession session) {
    if (!enabled_) co_return std::nullopt;
    activity_ = DeviceSyncActivity::Loading;
    lastError_.clear();
    notify();
    try {
        if (!co_await reachableFor(session)) co_return std::nullopt;
        const DeviceSyncServerSnapshot read = co_await readDeviceSyncPreview(
            [this, session](QString cursor) -> Task<DeviceSyncServerState> {
                const Json reply = co_await fetchStateRequest(cursor, session.userId, appVersion_, true);
                if (!_isSameSession(session)) {
                    throw StateException(QStringLiteral("Device sync account changed during preview"));
                }
                co_return DeviceSyncServerState::fromJson(reply);
            });
        if (!_isSameSession(session)) co_return std::nullopt;
        if (read.lastState) {
            enabled_ = read.lastState->enabled;
            autoSync_ = enabled_ && read.lastState->autoSync;
            devices_ = read.lastState->devices;
        }
        if (!enabled_) {
            activity_ = DeviceSyncActivity::Idle;
            notify();
            co_return std::nullopt;
        }
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return std::nullopt;
        std::vector<DeviceSyncProgressItem> local = co_await collectLocalSyncItems(progressScopeOfUser(session.userId));
        if (!_isSameSession(session)) co_return std::nullopt;
        co_await updateTombstonesFromBaseline(session.userId, *prefs, local);
        if (!_isSameSession(session)) co_return std::nullopt;

        DeviceSyncPreviewInputs inputs;
        const auto key = [&](QStringView part) { return deviceSyncStateKey(part, session.userId); };
        inputs.fingerprints = readSyncTextMap(storedSyncText(*prefs, key(u"fingerprints")));
        inputs.tombstones = readSyncIntMap(storedSyncText(*prefs, key(u"tombstones")));
        for (const auto& [upsertKey, fingerprint] : readSyncTextMap(storedSyncText(*prefs, key(u"awaiting_upserts")))) {
            inputs.awaitingUpsertKeys.insert(upsertKey);
        }
        inputs.localItems = local;
        inputs.serverDeletions = read.deletions;
        inputs.serverItems = read.items;
        Changes changes = computeDeviceSyncPreview(inputs);
        co_await recountPending(session.userId, *prefs, std::move(local));
        if (!_isSameSession(session)) co_return std::nullopt;
        activity_ = DeviceSyncActivity::Idle;
        notify();
        co_return changes;
    } catch (...) {
        failOperation(session, std::current_exception());
        co_return std::nullopt;
    }
}

Task<qint64> DeviceSyncController::restoreFromBackup() {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session]() -> Task<qint64> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return 0;
        co_return co_await restoreFromBackupBody(session);
    });
}

Task<qint64> DeviceSyncController::restoreFromBackupBody(DeviceSyncSession session) {
    const qint64 userId = session.userId;
    const QString scope = progressScopeOfUser(userId);
    const auto keysOf = [](const std::vector<DeviceSyncProgressItem>& items) {
        SyncKeySet keys;
        for (const DeviceSyncProgressItem& item : items) keys.insert(item.syncKey());
        return keys;
    };
    activity_ = DeviceSyncActivity::Syncing;
    lastError_.clear();
    notify();
    std::optional<Json> before;
    try {
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return 0;
        const std::vector<Json> snapshots = readRecoverySnapshots(*prefs, userId);
        if (snapshots.empty()) {
            activity_ = DeviceSyncActivity::Idle;
            notify();
            co_return 0;
        }
        const Json target = snapshots.front();
        const SyncKeySet keysBefore = keysOf(co_await collectLocalSyncItems(scope));
        const SyncKeySet snapshotKeys = latestSnapshotItemKeys(*prefs, userId);
        // What is here now, kept first and only here: a restore that fails
        // halfway is undone from it. Stored among the snapshots it would
        // become the newest, so the next restore would put back the very
        // state it failed to leave.
        before = co_await recoverySnapshotRecordOfNow(QStringLiteral("before_restore"), userId);
        if (!_isSameSession(session)) co_return 0;
        const qint64 now = deviceSyncNowMs();
        const qint64 restored = co_await restoreSnapshotRecord(userId, target, now);
        if (!_isSameSession(session)) co_return 0;
        if (restored > 0) {
            const SyncKeySet keysAfter = keysOf(co_await collectLocalSyncItems(scope));
            // The restored records come back to the account through a
            // deletion there first: uploaded with their own older times, any
            // newer copy of another device would win and be written back here.
            SyncKeySet resurrected;
            SyncKeySet removed;
            for (const QString& key : snapshotKeys.values()) {
                if (keysAfter.contains(key)) resurrected.insert(key);
            }
            for (const QString& key : keysBefore.values()) {
                if (!keysAfter.contains(key)) removed.insert(key);
            }
            SyncIntMap deletes;
            for (const QString& key : restoreDeletionKeys(removed, keysAfter, snapshotKeys).values()) deletes.insert(key, now);
            const auto key = [userId](QStringView part) { return deviceSyncStateKey(part, userId); };
            const auto reset = [&]() -> Task<void> {
                co_await DeviceSyncRollbackState::save(*prefs, userId, DeviceSyncRollbackState(deletes, resurrected, {}, {}));
                co_await removeSyncKey(*prefs, key(u"fingerprints"));
                co_await removeSyncKey(*prefs, key(u"baseline"));
                co_await writeSyncIntMap(*prefs, key(u"tombstones"), deletes);
                co_await removeSyncKey(*prefs, key(u"awaiting_upserts"));
                co_await removeSyncKey(*prefs, key(u"awaiting_deletes"));
                co_await removeSyncKey(*prefs, key(u"inflight"));
            };
            co_await prefs->runInBatch(reset);
            if (!_isSameSession(session)) co_return 0;
            co_await refreshGuestRecentProjection(userId);
            co_await refreshGuestKodikProjection(userId);
            if (!_isSameSession(session)) co_return 0;
            co_await captureLocalChanges();
            if (!_isSameSession(session)) co_return 0;
            co_await captureRecoverySnapshot(userId, QStringLiteral("manual_restore"));
            if (!_isSameSession(session)) co_return 0;
            if (enabled_) _scheduleSync(true, true);
        }
        activity_ = DeviceSyncActivity::Idle;
        notify();
        co_return restored;
    } catch (...) {
        failOperation(session, std::current_exception());
    }
    // Half a restore is worse than none: back to what was here.
    if (before && _isSameSession(session)) {
        try {
            co_await restoreSnapshotRecord(userId, *before, deviceSyncNowMs());
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Device sync: the state before a failed restore could not be put back: ") +
                                        describeError(std::current_exception());
        }
    }
    co_return 0;
}

}  // namespace quorvinel
