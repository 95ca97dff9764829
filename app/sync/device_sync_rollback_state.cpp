#include "sync/device_sync_rollback_state.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_values.h"

namespace quorvinel {
namespace {

const QString kRollbackPart = QStringLiteral("rollback_phase");

SyncIntMap storedRollbackMap(const Json& value) { return readSyncIntEntries(value, DeviceSyncRollbackState::kMaxEntries); }

}  // namespace

DeviceSyncRollbackState::DeviceSyncRollbackState(SyncIntMap pendingDeletes, SyncKeySet resurrectionKeys,
                                                 SyncIntMap readyUpserts, SyncIntMap activatedUpserts)
    : pendingDeletes_(std::move(pendingDeletes)) {
    const auto notPending = [this](const QString& key, qint64) { return !pendingDeletes_.contains(key); };
    SyncIntMap activated = activatedUpserts.filtered(notPending);
    SyncIntMap ready = readyUpserts.filtered(notPending).filtered(
        [&activated](const QString& key, qint64) { return !activated.contains(key); });
    const auto resurrected = [&resurrectionKeys](const QString& key, qint64) { return resurrectionKeys.contains(key); };
    readyUpserts_ = ready.filtered(resurrected);
    activatedUpserts_ = activated.filtered(resurrected);
    resurrectionKeys_ = resurrectionKeys.filtered([this](const QString& key) {
        return pendingDeletes_.contains(key) || readyUpserts_.contains(key) || activatedUpserts_.contains(key);
    });
}

DeviceSyncRollbackState DeviceSyncRollbackState::load(const PreferencesStore& prefs, qint64 userId) {
    if (userId < 1) return {};
    const std::optional<QString> text = storedSyncText(prefs, deviceSyncStateKey(kRollbackPart, userId));
    if (!text) return {};
    return fromJson(*text).value_or(DeviceSyncRollbackState());
}

std::optional<DeviceSyncRollbackState> DeviceSyncRollbackState::fromJson(const QString& text) {
    const std::optional<Json> read = readStoredSyncObject(text, kMaxStoredLength);
    if (!read) return std::nullopt;
    const Json& stored = *read;
    if (syncIntFromTextForm(jsonValueAt(stored, "version")) != 1) return std::nullopt;
    SyncKeySet resurrection;
    const Json& keys = jsonValueAt(stored, "resurrection_keys");
    if (keys.is_array()) {
        for (size_t i = 0; i < keys.size() && qsizetype(i) < kMaxEntries; ++i) {
            if (const std::optional<QString> key = readSyncKey(keys[i])) resurrection.insert(*key);
        }
    }
    return DeviceSyncRollbackState(storedRollbackMap(jsonValueAt(stored, "pending_deletes")), std::move(resurrection),
                                   storedRollbackMap(jsonValueAt(stored, "ready_upserts")),
                                   storedRollbackMap(jsonValueAt(stored, "activated_upserts")));
}

Task<void> DeviceSyncRollbackState::save(PreferencesStore& prefs, qint64 userId, DeviceSyncRollbackState state) {
    if (userId < 1) co_return;
    const QString key = deviceSyncStateKey(kRollbackPart, userId);
    if (state.isEmpty()) {
        co_await removeSyncKey(prefs, key);
        co_return;
    }
    co_await putSyncString(prefs, key, dumpJsonText(state.toJson()));
}

DeviceSyncRollbackState DeviceSyncRollbackState::copy() const {
    return DeviceSyncRollbackState(pendingDeletes_, resurrectionKeys_, readyUpserts_, activatedUpserts_);
}

Json DeviceSyncRollbackState::toJson() const {
    Json keys = Json::array();
    for (const QString& key : resurrectionKeys_.values()) keys.push_back(key.toStdString());
    Json out = Json::object();
    out["version"] = 1;
    out["pending_deletes"] = syncMapJson(pendingDeletes_);
    out["resurrection_keys"] = std::move(keys);
    out["ready_upserts"] = syncMapJson(readyUpserts_);
    out["activated_upserts"] = syncMapJson(activatedUpserts_);
    return out;
}

SyncKeySet DeviceSyncRollbackState::rollbackKeys() const {
    SyncKeySet keys;
    for (const auto& entry : readyUpserts_) keys.insert(entry.first);
    for (const auto& entry : activatedUpserts_) keys.insert(entry.first);
    return keys;
}

}  // namespace quorvinel
