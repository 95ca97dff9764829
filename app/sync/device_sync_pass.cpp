#include "sync/device_sync_controller.h"

#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_rollback_state.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

#include <QDebug>

#include <algorithm>

namespace quorvinel {
namespace {

using PassItem = DeviceSyncProgressItem;
using PassResult = std::optional<DeviceSyncServerState>;

const QString kPassZeroCursor = QStringLiteral("0");

// The server refused the batch's sequence number: re-read it and go on.
bool isSequenceRejection(std::exception_ptr error) {
    const QString text = errorTextForm(error).toLower();
    return text.contains(u"client_seq_gap") || text.contains(u"stale_client_seq");
}

std::optional<DeviceSyncBatch> storedInflight(const PreferencesStore& prefs, qint64 userId) {
    return DeviceSyncBatch::fromStoredJson(storedSyncText(prefs, deviceSyncStateKey(u"inflight", userId)).value_or(QString()));
}

Task<void> storeInflight(PreferencesStore& prefs, qint64 userId, const DeviceSyncBatch& batch) {
    co_await putSyncString(prefs, deviceSyncStateKey(u"inflight", userId), dumpJsonText(batch.toJson()));
}

}  // namespace

std::vector<PassItem> selectBatchRecords(const std::vector<PassItem>& candidates, bool legacyImport,
                                         const SyncKeySet& tombstoneKeys) {
    std::vector<PassItem> out;
    for (const PassItem& item : candidates) {
        if (out.size() >= DeviceSyncBatch::kMaxItems) break;
        if (!legacyImport && tombstoneKeys.contains(item.syncKey())) continue;
        out.push_back(item);
    }
    return out;
}

DeviceSyncOperations DeviceSyncController::engineOperations() {
    DeviceSyncOperations ops;
    ops.runPass = [this](DeviceSyncSession session, bool manual) { return runPass(std::move(session), manual); };
    ops.reloadState = [this](DeviceSyncSession session) { return reloadStateBody(std::move(session)); };
    ops.importLegacyProgress = [this](DeviceSyncSession session) { return importLegacyBody(std::move(session)); };
    return ops;
}

// ---- the pass

Task<PassResult> DeviceSyncController::runPass(DeviceSyncSession session, bool manual) {
    if (session.userId < 1 || session.sessionKey.isEmpty()) co_return std::nullopt;
    if (!enabled_) {
        // Enabling on another device is learned this way.
        PassResult refreshed = co_await reloadStateBody(session);
        if (!_isSameSession(session) || !enabled_) co_return refreshed;
    }
    activity_ = DeviceSyncActivity::Syncing;
    lastError_.clear();
    notify();

    const qint64 userId = session.userId;
    PassResult result;
    try {
        if (!co_await reachableFor(session)) co_return std::nullopt;
        const int cycles = manual ? kManualPassCycles : kAutoPassCycles;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            std::optional<DeviceSyncBatch> batch = co_await nextBatch(userId, manual);
            if (!_isSameSession(session)) co_return std::nullopt;
            if (!batch) {
                result = co_await reloadStatePages(session);
                if (!_isSameSession(session)) co_return result;
                const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
                if (!_isSameSession(session)) co_return result;
                co_await recountPending(userId, *prefs);
                if (!_isSameSession(session)) co_return result;
                if (pendingCount_ < 1) break;
                continue;
            }

            PassResult reply;
            std::exception_ptr failure;
            try {
                reply = co_await uploadBatch(*batch, session);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                if (!isSequenceRejection(failure)) std::rethrow_exception(failure);
                if (!_isSameSession(session)) co_return std::nullopt;
                result = co_await reloadStatePages(session);
                if (!_isSameSession(session)) co_return result;
                continue;
            }
            if (!reply) {
                result = std::nullopt;
                break;
            }
            if (reply->ignored >= 1) {
                const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
                if (!_isSameSession(session)) co_return std::nullopt;
                co_await putSyncString(*prefs, deviceSyncStateKey(u"cursor", userId), kPassZeroCursor);
                if (!_isSameSession(session)) co_return std::nullopt;
                cursor_ = kPassZeroCursor;
            }
            if (!reply->hasMore && reply->ignored < 1) {
                result = std::move(reply);
            } else {
                result = co_await reloadStatePages(session);
                if (!_isSameSession(session)) co_return result;
            }
        }
        if (!_isSameSession(session)) co_return result;

        activity_ = DeviceSyncActivity::Idle;
        notify();
        if (pendingCount_ > 0 && foreground_) {
            const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
            if (!_isSameSession(session)) co_return result;
            if (!DeviceSyncRollbackState::load(*prefs, userId).isEmpty()) {
                scheduleFollowUpSync(true);
            } else if (autoSync_) {
                scheduleFollowUpSync(false);
            }
        } else {
            followUpPending_ = -1;
            followUpStreak_ = 0;
        }
        co_return result;
    } catch (...) {
        failOperation(session, std::current_exception());
        co_return std::nullopt;
    }
}

Task<PassResult> DeviceSyncController::uploadBatch(DeviceSyncBatch batch, DeviceSyncSession session) {
    Json items = Json::array();
    for (const PassItem& item : batch.items) items.push_back(item.toJson());
    const Json reply = co_await sendBatchRequest(appVersion_, batch.baseRevision, batch.batchId, batch.clientSeq,
                                                 batch.clientTimeMs, batch.deletedItemsJson(), std::move(items),
                                                 batch.manual, session.userId);
    if (!_isSameSession(session)) co_return std::nullopt;
    DeviceSyncServerState state = DeviceSyncServerState::fromJson(reply);
    if (!state.isAcceptable(revision_)) co_return std::nullopt;
    if (state.lastClientSeq < batch.clientSeq) {
        throw MessageException(QStringLiteral("Server did not confirm the device sync sequence"));
    }
    // The apply step drops the stored batch once nothing of it awaits its
    // echo.
    co_await applyServerState(state, session, batch, true);
    if (!_isSameSession(session)) co_return std::nullopt;
    if (batch.legacyImport) {
        // Confirmed is enough: the import's next round must not offer these
        // records again while their echo is still on its way.
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return std::nullopt;
        co_await markLegacyUploaded(session.userId, *prefs, batch.items);
        if (!_isSameSession(session)) co_return std::nullopt;
    }
    co_return state;
}

// ---- the next batch

Task<std::optional<DeviceSyncBatch>> DeviceSyncController::nextBatch(qint64 userId, bool manual,
                                                                     std::optional<std::vector<PassItem>> items,
                                                                     bool legacyImport) {
    const DeviceSyncSession session = sessionSnapshot();
    const std::shared_ptr<PreferencesStore> prefsHandle = co_await PreferencesStore::instance();
    if (!_isSameSession(session)) co_return std::nullopt;
    PreferencesStore& prefs = *prefsHandle;
    co_await prepareRollback(userId, prefs);
    if (!_isSameSession(session)) co_return std::nullopt;

    const qint64 next = confirmedSeq_ + 1;
    if (std::optional<DeviceSyncBatch> stored = storedInflight(prefs, userId)) {
        if (stored->clientSeq == next) co_return stored;
        if (stored->clientSeq > next) {
            DeviceSyncBatch renumbered = stored->renumbered(newDeviceSyncBatchId(), cursor_, next, deviceSyncNowMs());
            co_await storeInflight(prefs, userId, renumbered);
            if (!_isSameSession(session)) co_return std::nullopt;
            co_return renumbered;
        }
        // Confirmed by the server already.
        if (stored->legacyImport) {
            co_await markLegacyUploaded(userId, prefs, stored->items);
            if (!_isSameSession(session)) co_return std::nullopt;
        }
        if (batchAwaitsConfirmation(userId, prefs, *stored)) {
            // Its echo is still missing: the next reading starts over.
            co_await putSyncString(prefs, deviceSyncStateKey(u"cursor", userId), kPassZeroCursor);
            if (!_isSameSession(session)) co_return std::nullopt;
            cursor_ = kPassZeroCursor;
            co_return std::nullopt;
        }
        co_await removeSyncKey(prefs, deviceSyncStateKey(u"inflight", userId));
        if (!_isSameSession(session)) co_return std::nullopt;
    }

    std::vector<PassItem> local = co_await collectLocalSyncItems(progressScopeOfUser(userId));
    if (!_isSameSession(session)) co_return std::nullopt;
    co_await updateTombstonesFromBaseline(userId, prefs, local);
    if (!_isSameSession(session)) co_return std::nullopt;

    const SyncTextMap fingerprints = readSyncTextMap(storedSyncText(prefs, deviceSyncStateKey(u"fingerprints", userId)));
    const SyncIntMap tombstones = readSyncIntMap(storedSyncText(prefs, deviceSyncStateKey(u"tombstones", userId)));
    const SyncIntMap excluded = DeviceSyncRollbackState::load(prefs, userId).pendingDeletes();

    std::vector<PassItem> candidates;
    for (PassItem& item : items ? *items : local) {
        const QString key = item.syncKey();
        if (excluded.contains(key)) continue;
        if (!items && fingerprints.value(key) == item.fingerprint()) continue;
        candidates.push_back(std::move(item));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PassItem& a, const PassItem& b) { return a.updatedAtMs > b.updatedAtMs; });
    SyncKeySet tombstoneKeys;
    for (const auto& entry : tombstones) tombstoneKeys.insert(entry.first);

    DeviceSyncBatch batch;
    batch.items = selectBatchRecords(candidates, legacyImport, tombstoneKeys);
    if (!legacyImport) {
        for (const auto& [key, at] : tombstones) {
            if (batch.tombstones.size() >= DeviceSyncBatch::kMaxTombstones) break;
            batch.tombstones.insert(key, at);
        }
    }
    if (batch.items.empty() && batch.tombstones.isEmpty()) co_return std::nullopt;
    batch.batchId = newDeviceSyncBatchId();
    batch.baseRevision = cursor_;
    batch.clientSeq = next;
    batch.clientTimeMs = deviceSyncNowMs();
    batch.manual = manual;
    batch.legacyImport = legacyImport;
    // Stored before it is sent: a batch that may have reached the server is
    // sent again with its id and sequence after a restart.
    co_await storeInflight(prefs, userId, batch);
    if (!_isSameSession(session)) co_return std::nullopt;
    co_return batch;
}

// ---- the state reload

Task<PassResult> DeviceSyncController::reloadStatePages(DeviceSyncSession session) {
    PassResult last;
    bool restarted = false;
    bool handedOver = false;
    for (int page = 0; page < kMaxStatePages; ++page) {
        const Json reply = co_await fetchStateRequest(cursor_, session.userId, appVersion_);
        if (!_isSameSession(session)) co_return last;
        DeviceSyncServerState state = DeviceSyncServerState::fromJson(reply);
        if (!state.resetRequired && !isRevisionNotOlder(state.revision, revision_)) co_return last;
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return last;
        std::optional<DeviceSyncBatch> confirmed = storedInflight(*prefs, session.userId);
        if (confirmed && state.lastClientSeq < confirmed->clientSeq) confirmed.reset();
        if (confirmed && cursor_ != kPassZeroCursor && !restarted) {
            // The server has the batch: read the whole state again so that
            // its records can be resolved.
            restarted = true;
            co_await putSyncString(*prefs, deviceSyncStateKey(u"cursor", session.userId), kPassZeroCursor);
            if (!_isSameSession(session)) co_return last;
            cursor_ = kPassZeroCursor;
            continue;
        }
        std::optional<DeviceSyncBatch> handed;
        if (confirmed && !handedOver) {
            handed = std::move(confirmed);
            handedOver = true;
        }
        const bool more = state.hasMore;
        co_await applyServerState(state, session, std::move(handed));
        if (!_isSameSession(session)) co_return last;
        last = std::move(state);
        if (!more) co_return last;
    }
    co_return last;
}

Task<PassResult> DeviceSyncController::reloadStateBody(DeviceSyncSession session) {
    if (session.userId < 1 || session.sessionKey.isEmpty()) co_return std::nullopt;
    activity_ = DeviceSyncActivity::Loading;
    lastError_.clear();
    notify();
    try {
        if (!co_await reachableFor(session)) co_return std::nullopt;
        PassResult result = co_await reloadStatePages(session);
        if (!_isSameSession(session)) co_return result;
        activity_ = DeviceSyncActivity::Idle;
        notify();
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return result;
        if (enabled_ && foreground_) {
            // Started by timer: a pass awaited from here would wait on the
            // chain this body runs on.
            if (!DeviceSyncRollbackState::load(*prefs, session.userId).isEmpty()) {
                _scheduleSync(true, true);
            } else if (autoSync_) {
                _scheduleSync(false, true);
            }
        }
        const std::optional<PreferenceValue> legacy = prefs->get(deviceSyncStateKey(u"legacy_in_progress", session.userId));
        if (legacy && legacy->asBool() && *legacy->asBool()) {
            // Queued behind this body on the chain, never awaited here.
            launch([this]() -> Task<void> { co_await importLegacyProgress(); });
        }
        co_return result;
    } catch (...) {
        failOperation(session, std::current_exception());
        co_return std::nullopt;
    }
}

}  // namespace quorvinel
