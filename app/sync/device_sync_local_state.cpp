#include "sync/device_sync_local_state.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_values.h"

#include <QSet>

#include <limits>

namespace quorvinel {
namespace {

std::optional<Json> storedMapObject(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return readStoredSyncObject(*text, std::numeric_limits<qsizetype>::max());
}

}  // namespace

QString deviceSyncStateKey(QStringView part, qint64 userId) {
    return QStringLiteral("device_sync_") + part.toString() + QStringLiteral("_v1_u") + QString::number(userId);
}

SyncIntMap readSyncIntMap(const std::optional<QString>& text) {
    const std::optional<Json> object = storedMapObject(text);
    return object ? readSyncIntEntries(*object, std::numeric_limits<qsizetype>::max()) : SyncIntMap();
}

SyncTextMap readSyncTextMap(const std::optional<QString>& text) {
    SyncTextMap out;
    const std::optional<Json> object = storedMapObject(text);
    if (!object) return out;
    for (auto it = object->begin(); it != object->end(); ++it) {
        out.insert(QString::fromStdString(it.key()), jsonTextForm(it.value()));
    }
    return out;
}

Json syncMapJson(const SyncIntMap& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key.toStdString()] = value;
    return out;
}

Json syncMapJson(const SyncTextMap& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[key.toStdString()] = value.toStdString();
    return out;
}

std::optional<QString> storedSyncText(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    if (!value || !value->asString()) return std::nullopt;
    return *value->asString();
}

Task<void> writeSyncIntMap(PreferencesStore& prefs, QString key, SyncIntMap map) {
    if (map.isEmpty()) {
        co_await removeSyncKey(prefs, key);
        co_return;
    }
    const QString text = dumpJsonText(syncMapJson(map));
    if (storedSyncText(prefs, key) == text) co_return;
    const bool written = co_await prefs.setString(key, text);
    if (!written) throwUnpersistedPreference(key);
}

SyncIntMap tombstonesForRemovedKeys(const QStringList& baselineKeys, const QStringList& currentKeys, qint64 nowMs,
                                    const SyncIntMap& tombstones) {
    SyncIntMap out = tombstones;
    const QSet<QString> current(currentKeys.cbegin(), currentKeys.cend());
    for (const QString& stored : baselineKeys) {
        const std::optional<QString> key = readSyncKey(toJson(stored));
        if (!key || current.contains(*key) || out.contains(*key)) continue;
        out.insert(*key, nowMs);
    }
    return out;
}

void throwUnpersistedPreference(const QString& key) {
    throw StateException(QStringLiteral("Unable to persist preference \"%1\"").arg(key));
}

Task<void> putSyncString(PreferencesStore& prefs, QString key, QString value) {
    const bool written = co_await prefs.setString(key, value);
    if (!written) throwUnpersistedPreference(key);
}

Task<void> putSyncInt(PreferencesStore& prefs, QString key, qint64 value) {
    const bool written = co_await prefs.setInt(key, value);
    if (!written) throwUnpersistedPreference(key);
}

Task<void> putSyncBool(PreferencesStore& prefs, QString key, bool value) {
    const bool written = co_await prefs.setBool(key, value);
    if (!written) throwUnpersistedPreference(key);
}

Task<void> putSyncStringList(PreferencesStore& prefs, QString key, QStringList value) {
    const bool written = co_await prefs.setStringList(key, value);
    if (!written) throwUnpersistedPreference(key);
}

Task<void> removeSyncKey(PreferencesStore& prefs, QString key) {
    if (!prefs.containsKey(key)) co_return;
    const bool removed = co_await prefs.remove(key);
    if (!removed) throwUnpersistedPreference(key);
}

}  // namespace quorvinel
