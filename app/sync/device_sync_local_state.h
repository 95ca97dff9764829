#pragma once

// The per-user bookkeeping of device sync in the preferences store. Only
// users with an id of 1 or more have any; a guest has none, and nothing is
// deleted when a user signs out.

#include "core/async/task.h"
#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorvinel {

class PreferencesStore;

// "device_sync_" + part + "_v1_u" + user id: device_sync_cursor_v1_u42.
QString deviceSyncStateKey(QStringView part, qint64 userId);

// Stored JSON object of key -> time: entries whose trimmed key is 1..240
// characters and whose value reads as an integer above 0. Broken, missing or
// non-object text reads as empty.
SyncIntMap readSyncIntMap(const std::optional<QString>& text);
// Stored JSON object of key -> text, every entry in text form.
SyncTextMap readSyncTextMap(const std::optional<QString>& text);

// Maps as compact JSON objects in their order.
Json syncMapJson(const SyncIntMap& map);
Json syncMapJson(const SyncTextMap& map);

// The text stored under `key`, none when absent or of another type.
std::optional<QString> storedSyncText(const PreferencesStore& prefs, const QString& key);

// An empty map removes the key when present; otherwise the compact JSON is
// written unless the stored text is already equal. A refused write throws
// StateException "Unable to persist preference "<key>"".
Task<void> writeSyncIntMap(PreferencesStore& prefs, QString key, SyncIntMap map);

// A copy of `tombstones` in which every baseline key missing from the current
// keys is stamped `nowMs`, unless it has a tombstone already.
SyncIntMap tombstonesForRemovedKeys(const QStringList& baselineKeys, const QStringList& currentKeys, qint64 nowMs,
                                    const SyncIntMap& tombstones);

// Throws the state error of a write the store refused.
[[noreturn]] void throwUnpersistedPreference(const QString& key);

// Writers that throw that error when the store refuses; removing an absent
// key writes nothing.
Task<void> putSyncString(PreferencesStore& prefs, QString key, QString value);
Task<void> putSyncInt(PreferencesStore& prefs, QString key, qint64 value);
Task<void> putSyncBool(PreferencesStore& prefs, QString key, bool value);
Task<void> putSyncStringList(PreferencesStore& prefs, QString key, QStringList value);
Task<void> removeSyncKey(PreferencesStore& prefs, QString key);

}  // namespace quorvinel
