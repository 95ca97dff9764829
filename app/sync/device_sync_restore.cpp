#include "sync/device_sync_restore.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "sync/device_sync_legacy_migration.h"
#include "sync/device_sync_recovery_snapshots.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_store_writers.h"
#include "sync/device_sync_values.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

std::optional<PreferenceValue> valueFromJson(const Json& value) {
    if (value.is_boolean()) return PreferenceValue(value.get<bool>());
    if (value.is_number_integer()) return PreferenceValue(qint64(value.get<long long>()));
    if (value.is_number_float()) return PreferenceValue(value.get<double>());
    if (value.is_string()) return PreferenceValue(QString::fromStdString(value.get<std::string>()));
    if (value.is_array()) {
        QStringList texts;
        for (const Json& element : value) {
            if (element.is_string()) {
                texts << QString::fromStdString(element.get<std::string>());
            } else if (element.is_number_integer()) {
                texts << QString::number(element.get<long long>());
            } else if (element.is_number_float()) {
                texts << QString::number(element.get<double>());
            } else if (element.is_boolean()) {
                texts << (element.get<bool>() ? QStringLiteral("true") : QStringLiteral("false"));
            } else {
                return std::nullopt;
            }
        }
        return PreferenceValue(texts);
    }
    return std::nullopt;
}

// The account keeps the newest write of a record, and it may hold later
// versions of what the snapshot restores: the restored records are stamped
// from `atMs` on, one millisecond apart in their own order, so the sync
// after the restore makes them the account's too.
std::vector<DeviceSyncProgressItem> stampedAfter(std::vector<DeviceSyncProgressItem> items, qint64 atMs) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&items](size_t a, size_t b) { return items[a].updatedAtMs < items[b].updatedAtMs; });
    for (size_t rank = 0; rank < order.size(); ++rank) {
        DeviceSyncProgressItem& item = items[order[rank]];
        item.updatedAtMs = std::max(item.updatedAtMs, atMs + qint64(rank));
    }
    return items;
}

}  // namespace

bool preferenceValuesEqual(const std::optional<PreferenceValue>& a, const std::optional<PreferenceValue>& b) {
    // Stored lists are lists of texts already: element by element.
    return a == b;
}

bool isProgressKeyOfScope(const QString& key, QStringView scope) { return legacyKeyForScopedKey(key, scope).has_value(); }

bool isEpisodeKeyMissingFromSnapshot(const QString& key, QStringView scope, const Json& snapshotPreferences) {
    if (!isUserRecentPreferenceKey(key, scope)) return false;
    return !snapshotPreferences.is_object() || !snapshotPreferences.contains(key.toStdString());
}

SyncKeySet restoreDeletionKeys(const SyncKeySet& removedKeys, const SyncKeySet& keysAfter, const SyncKeySet& snapshotKeys) {
    SyncKeySet keys;
    for (const QString& key : snapshotKeys.values()) {
        if (keysAfter.contains(key)) keys.insert(key);
    }
    for (const QString& key : removedKeys.values()) keys.insert(key);
    return keys;
}

SyncKeySet latestSnapshotItemKeys(const PreferencesStore& prefs, qint64 userId) {
    SyncKeySet keys;
    if (userId < 1) return keys;
    const std::vector<Json> records = readRecoverySnapshots(prefs, userId);
    if (records.empty()) return keys;
    for (const DeviceSyncProgressItem& item : parseSnapshotItems(jsonValueAt(records.front(), "items"))) keys.insert(item.syncKey());
    return keys;
}

Task<qint64> restoreSnapshotPreferences(PreferencesStore& prefs, Json values) {
    qint64 written = 0;
    if (!values.is_object()) co_return 0;
    for (const auto& [name, raw] : values.items()) {
        const QString key = QString::fromStdString(name);
        const std::optional<PreferenceValue> value = valueFromJson(raw);
        if (!value) throw StateException(QStringLiteral("Unable to restore preference \"%1\"").arg(key));
        if (preferenceValuesEqual(value, prefs.get(key))) continue;
        const bool stored = co_await prefs.setValue(value->type(), key, *value);
        if (!stored) throw StateException(QStringLiteral("Unable to restore preference \"%1\"").arg(key));
        ++written;
    }
    co_return written;
}

Task<qint64> restoreLatestSnapshot(qint64 userId, qint64 restoreTimeMs) {
    if (userId < 1 || UserSession::instance().currentUserId() != userId) co_return 0;
    const std::shared_ptr<PreferencesStore> handle = co_await PreferencesStore::instance();
    const std::vector<Json> records = readRecoverySnapshots(*handle, userId);
    if (records.empty()) co_return 0;
    co_return co_await restoreSnapshotRecord(userId, records.front(), restoreTimeMs);
}

Task<qint64> restoreSnapshotRecord(qint64 userId, Json record, qint64 restoreTimeMs) {
    if (userId < 1 || UserSession::instance().currentUserId() != userId) co_return 0;
    const std::shared_ptr<PreferencesStore> handle = co_await PreferencesStore::instance();
    PreferencesStore& prefs = *handle;
    const std::vector<DeviceSyncProgressItem> items = parseSnapshotItems(jsonValueAt(record, "items"));
    const QString scope = progressScopeOfUser(userId);
    SyncKeySet currentKeys;
    for (const DeviceSyncProgressItem& item : co_await collectLocalSyncItems(scope)) currentKeys.insert(item.syncKey());
    const Json& storedPreferences = jsonValueAt(record, "preferences");
    const DeviceSyncSnapshotPreferences values =
        normalizeSnapshotPreferences(storedPreferences.is_object() ? storedPreferences : Json::object(), userId);
    const bool itemsComplete = snapshotItemsComplete(record, items);
    const bool preferencesComplete = snapshotPreferencesComplete(record, values);

    qint64 removed = 0;
    if (preferencesComplete) {
        QStringList keys = prefs.getKeys().values();
        keys.sort();
        for (const QString& key : keys) {
            if (!isEpisodeKeyMissingFromSnapshot(key, scope, values.values)) continue;
            if (co_await prefs.remove(key)) ++removed;
        }
    }
    const qint64 written = co_await restoreSnapshotPreferences(prefs, values.values);

    const qint64 deletionTime = std::max(deviceSyncNowMs(), restoreTimeMs);
    SyncKeySet snapshotKeys;
    for (const DeviceSyncProgressItem& item : items) snapshotKeys.insert(item.syncKey());
    DeviceSyncStoreWrite write;
    write.records = stampedAfter(items, deletionTime);
    if (itemsComplete) {
        for (const QString& key : currentKeys.values()) {
            if (snapshotKeys.contains(key)) continue;
            write.deletedKeys.insert(key);
            write.deletionTimes.insert(key, deletionTime);
        }
    }
    // Acknowledged whatever the local times: the snapshot wins everywhere.
    for (const QString& key : snapshotKeys.values()) write.forcedKeys.insert(key);
    for (const QString& key : write.deletedKeys.values()) write.forcedKeys.insert(key);
    co_await applySyncRecordsToRecentStore(write, scope);
    co_await applySyncRecordsToKodikStore(write, scope);
    co_return qint64(items.size()) + write.deletedKeys.size() + removed + written;
}

Task<void> refreshGuestRecentProjection(qint64 userId) {
    if (userId < 1) co_return;
    RecentlyViewedStore& store = RecentlyViewedStore::instance();
    co_await store.runExclusive([&store, userId](PreferencesStore& p) {
        return store.copyScopeToGuest(p, userId, progressScopeOfUser(userId));
    });
}

Task<void> refreshGuestKodikProjection(qint64 userId) {
    if (userId < 1) co_return;
    KodikWatchProgressStore& store = KodikWatchProgressStore::instance();
    co_await store.runExclusive([&store, userId](PreferencesStore& p) {
        return store.copyScopeToGuest(p, userId, progressScopeOfUser(userId));
    });
}

}  // namespace quorvinel
