#include "sync/device_sync_recovery_snapshots.h"

#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <sodium.h>

namespace quorvinel {
namespace {

using SnapshotItem = DeviceSyncProgressItem;

qint64 entryInt(const Json& entry, std::string_view key) { return toIntOrZero(jsonValueAt(entry, key)); }
bool entryFlag(const Json& entry, std::string_view key) {
    const Json& value = jsonValueAt(entry, key);
    return value.is_boolean() && value.get<bool>();
}
qint64 entryVersion(const Json& entry) { return entryInt(entry, "version"); }

Json itemsJson(const std::vector<SnapshotItem>& records) {
    Json out = Json::array();
    for (const SnapshotItem& item : records) out.push_back(item.toJson());
    return out;
}

// A value kept in a snapshot: bool, integer, real or text as it is, a list as
// the texts of its elements; none for anything else.
std::optional<Json> snapshotValue(const Json& value) {
    if (value.is_boolean() || value.is_number() || value.is_string()) return value;
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value) out.push_back(jsonTextForm(element).toStdString());
        return out;
    }
    return std::nullopt;
}

QString sha256Hex(const QByteArray& bytes) {
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()));
    return hexEncode(digest);
}

QString chunkKey(qint64 userId, const QString& payloadRef, qint64 index) {
    return recoverySnapshotChunkPrefix(userId) + payloadRef + u'_' + QString::number(index);
}

qint64 chunkCountFor(qint64 bytes) { return (bytes + kRecoverySnapshotChunkBytes - 1) / kRecoverySnapshotChunkBytes; }

// Throws the store's refusal; false when the stored text is already equal.
Task<bool> persistPreferenceString(PreferencesStore& prefs, QString key, QString text) {
    if (storedSyncText(prefs, key) == text) co_return false;
    co_await putSyncString(prefs, key, text);
    co_return true;
}

// A version-4 record with its payload read back and checked; marked missing
// when anything about the payload is off.
Json loadPayload(const PreferencesStore& prefs, qint64 userId, const Json& entry) {
    if (entryVersion(entry) < 4) return entry;
    static const QRegularExpression refPattern(QStringLiteral("^[0-9]+_[a-f0-9]{20}$"));
    static const QRegularExpression digestPattern(QStringLiteral("^[a-f0-9]{64}$"));
    const QString ref = readJsonString(jsonValueAt(entry, "payload_ref"));
    const qint64 length = entryInt(entry, "payload_byte_length");
    const qint64 chunks = entryInt(entry, "payload_chunk_count");
    const QString digest = readJsonString(jsonValueAt(entry, "payload_sha256"));
    if (!refPattern.match(ref).hasMatch() || length < 1 || chunks < 1 || chunks != chunkCountFor(length) ||
        !digestPattern.match(digest).hasMatch()) {
        return markSnapshotPayloadMissing(entry);
    }
    QByteArray bytes;
    for (qint64 i = 0; i < chunks; ++i) {
        const std::optional<QString> text = storedSyncText(prefs, chunkKey(userId, ref, i));
        if (!text || text->isEmpty()) return markSnapshotPayloadMissing(entry);
        bytes += QByteArray::fromBase64(text->toLatin1());
    }
    if (bytes.size() != length || sha256Hex(bytes) != digest) return markSnapshotPayloadMissing(entry);
    Json payload = Json::parse(bytes.toStdString(), nullptr, false);
    if (!payload.is_object() || toIntOrZero(jsonValueAt(payload, "user_id")) != userId ||
        readJsonString(jsonValueAt(payload, "snapshot_id")) != jsonTextForm(jsonValueAt(entry, "id"))) {
        return markSnapshotPayloadMissing(entry);
    }
    const Json& storedItems = jsonValueAt(payload, "items");
    const std::vector<SnapshotItem> records = parseSnapshotItems(storedItems);
    const DeviceSyncSnapshotPreferences preferences =
        normalizeSnapshotPreferences(jsonValueAt(payload, "preferences"), userId);
    const qint64 payloadPrefs = jsonValueAt(payload, "preferences").is_object() ? jsonValueAt(payload, "preferences").size() : 0;
    Json out = entry;
    out["items"] = itemsJson(records);
    out["preferences"] = preferences.values;
    out["items_complete"] = entryFlag(entry, "items_complete") && storedItems.is_array() &&
                            qint64(storedItems.size()) == qint64(records.size()) &&
                            qint64(records.size()) == entryInt(entry, "items_total");
    out["preferences_complete"] = entryFlag(entry, "preferences_complete") && preferences.complete &&
                                  preferences.count == payloadPrefs &&
                                  preferences.count == entryInt(entry, "preferences_total");
    return out;
}

bool indexIsCurrent(const std::optional<QString>& text) {
    if (!text) return false;
    const Json index = Json::parse(text->toStdString(), nullptr, false);
    if (!index.is_array() || index.empty()) return false;
    for (const Json& entry : index) {
        if (!entry.is_object() || entryVersion(entry) < 4 || !hasSnapshotPayload(entry)) return false;
    }
    return true;
}

}  // namespace

QString recoverySnapshotIndexKey(qint64 userId) {
    return QStringLiteral("device_sync_recovery_snapshots_v1_u") + QString::number(userId);
}

QString recoverySnapshotChunkPrefix(qint64 userId) {
    return QStringLiteral("device_sync_recovery_snapshot_chunk_v1_u") + QString::number(userId) + u'_';
}

bool isUserRecentPreferenceKey(const QString& key, QStringView scope) {
    const QString s = scope.toString();
    return key == QStringLiteral("recent_viewed_completed_anime_ids_v1_scope_") + s ||
           key.startsWith(QStringLiteral("last_episode_scope_") + s + u'_') ||
           key.startsWith(QStringLiteral("last_position_scope_") + s + u'_') ||
           key.startsWith(QStringLiteral("episode_completed_scope_") + s + u'_');
}

DeviceSyncSnapshotPreferences normalizeSnapshotPreferences(const Json& values, qint64 userId) {
    DeviceSyncSnapshotPreferences out;
    out.complete = true;
    if (!values.is_object()) return out;
    const QString scope = progressScopeOfUser(userId);
    QStringList keys;
    for (const auto& entry : values.items()) {
        const QString key = QString::fromStdString(entry.key());
        if (isUserRecentPreferenceKey(key, scope)) keys << key;
    }
    keys.sort();
    for (const QString& key : keys) {
        ++out.count;
        if (std::optional<Json> value = snapshotValue(values[key.toStdString()])) {
            out.values[key.toStdString()] = std::move(*value);
        } else {
            out.complete = false;
        }
    }
    return out;
}

DeviceSyncSnapshotPreferences captureSnapshotPreferences(const PreferencesStore& prefs, qint64 userId) {
    const QString scope = progressScopeOfUser(userId);
    Json values = Json::object();
    for (const QString& key : prefs.getKeys()) {
        if (!isUserRecentPreferenceKey(key, scope)) continue;
        const std::optional<PreferenceValue> value = prefs.get(key);
        if (!value) continue;
        Json& slot = values[key.toStdString()];
        if (value->asBool()) {
            slot = *value->asBool();
        } else if (value->asInt()) {
            slot = *value->asInt();
        } else if (value->asDouble()) {
            slot = *value->asDouble();
        } else if (value->asString()) {
            slot = value->asString()->toStdString();
        } else if (value->asStringList()) {
            slot = Json::array();
            for (const QString& text : *value->asStringList()) slot.push_back(text.toStdString());
        }
    }
    return normalizeSnapshotPreferences(values, userId);
}

DeviceSyncSnapshotItems collectSnapshotItems(const std::vector<SnapshotItem>& records) {
    DeviceSyncSnapshotItems out;
    out.records = dedupeSyncItems(records);
    std::stable_sort(out.records.begin(), out.records.end(), [](const SnapshotItem& a, const SnapshotItem& b) {
        if (a.updatedAtMs != b.updatedAtMs) return a.updatedAtMs > b.updatedAtMs;
        return a.syncKey() < b.syncKey();
    });
    out.count = qint64(out.records.size());
    out.complete = true;
    return out;
}

std::vector<SnapshotItem> parseSnapshotItems(const Json& value) {
    std::vector<SnapshotItem> out;
    if (!value.is_array()) return out;
    for (const Json& element : value) {
        if (std::optional<SnapshotItem> item = SnapshotItem::tryParse(element, true)) out.push_back(std::move(*item));
    }
    return out;
}

qint64 snapshotItemsTotal(const Json& entry, const std::vector<SnapshotItem>& records) {
    const qint64 count = qint64(records.size());
    return entryVersion(entry) < 3 ? count : std::max(entryInt(entry, "items_total"), count);
}

bool snapshotItemsComplete(const Json& entry, const std::vector<SnapshotItem>& records) {
    const Json& items = jsonValueAt(entry, "items");
    return entryVersion(entry) >= 3 && entryFlag(entry, "items_complete") && items.is_array() &&
           qint64(items.size()) == qint64(records.size()) && qint64(records.size()) == entryInt(entry, "items_total");
}

bool snapshotPreferencesComplete(const Json& entry, const DeviceSyncSnapshotPreferences& captured) {
    const Json& stored = jsonValueAt(entry, "preferences");
    return entryVersion(entry) >= 3 && entryFlag(entry, "preferences_complete") && captured.complete &&
           stored.is_object() && qint64(stored.size()) == entryInt(entry, "preferences_total") &&
           qint64(stored.size()) == captured.count && qint64(stored.size()) == qint64(captured.values.size());
}

bool snapshotMatches(const Json& entry, const DeviceSyncSnapshotItems& items,
                     const DeviceSyncSnapshotPreferences& preferences) {
    if (entryVersion(entry) < 3 || entryInt(entry, "items_total") != items.count || !entryFlag(entry, "items_complete") ||
        entryInt(entry, "preferences_total") != preferences.count ||
        entryFlag(entry, "preferences_complete") != preferences.complete) {
        return false;
    }
    const std::vector<SnapshotItem> stored = parseSnapshotItems(jsonValueAt(entry, "items"));
    if (stored.size() != items.records.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].fingerprint() != items.records[i].fingerprint()) return false;
    }
    const Json& storedPrefs = jsonValueAt(entry, "preferences");
    if (!storedPrefs.is_object()) return preferences.values.empty();
    return dumpJson(storedPrefs) == dumpJson(preferences.values);
}

DeviceSyncSnapshotSummary snapshotSummary(const Json& entry) {
    return {entryInt(entry, "created_at_ms"), qint64(parseSnapshotItems(jsonValueAt(entry, "items")).size())};
}

qint64 recoverySnapshotUserId(const Json& entry, qint64 fallbackUserId) {
    if (const qint64 stored = entryInt(entry, "user_id"); stored > 0) return stored;
    const Json& preferences = jsonValueAt(entry, "preferences");
    if (preferences.is_object()) {
        static const QRegularExpression owner(QStringLiteral("_scope_u(\\d+)(?:_|$)"));
        for (const auto& item : preferences.items()) {
            const QRegularExpressionMatch m = owner.match(QString::fromStdString(item.key()));
            if (m.hasMatch()) {
                if (const qint64 id = m.captured(1).toLongLong(); id > 0) return id;
            }
        }
    }
    if (fallbackUserId > 0) return fallbackUserId;
    return UserSession::instance().currentUserId();
}

Json normalizeRecoverySnapshot(const Json& entry, qint64 fallbackUserId) {
    const Json& storedItems = jsonValueAt(entry, "items");
    const std::vector<SnapshotItem> records = parseSnapshotItems(storedItems);
    const qint64 v = entryVersion(entry);
    const qint64 user = recoverySnapshotUserId(entry, fallbackUserId);
    const Json& storedPrefs = jsonValueAt(entry, "preferences");
    const DeviceSyncSnapshotPreferences preferences =
        storedPrefs.is_object() && user > 0 ? normalizeSnapshotPreferences(storedPrefs, user) : DeviceSyncSnapshotPreferences{};
    Json out = Json::object();
    out["version"] = v >= 4 ? 4 : v == 3 ? 3 : 2;
    if (v >= 3) out["user_id"] = user;
    const Json& id = jsonValueAt(entry, "id");
    out["id"] = id.is_null() ? std::string() : jsonTextForm(id).toStdString();
    out["created_at_ms"] = entryInt(entry, "created_at_ms");
    out["reason"] = readJsonString(jsonValueAt(entry, "reason")).trimmed().toStdString();
    out["items"] = itemsJson(records);
    if (v >= 3) {
        out["items_total"] = std::max(entryInt(entry, "items_total"), qint64(records.size()));
        const bool noneDropped = storedItems.is_array() && storedItems.size() == records.size();
        out["items_complete"] = snapshotItemsComplete(entry, records) && noneDropped;
    }
    out["preferences"] = preferences.values;
    if (v >= 3) {
        out["preferences_total"] = std::max(entryInt(entry, "preferences_total"), preferences.count);
        out["preferences_complete"] = snapshotPreferencesComplete(entry, preferences);
    }
    for (const char* key : {"payload_ref", "payload_chunk_count", "payload_byte_length", "payload_sha256"}) {
        if (v >= 4 && entry.is_object() && entry.contains(key)) out[key] = entry[key];
    }
    return out;
}

bool hasSnapshotPayload(const Json& entry) {
    return entryVersion(entry) > 3 && !readJsonString(jsonValueAt(entry, "payload_ref")).isEmpty();
}

bool hasSnapshotTime(const Json& entry) { return entryInt(entry, "created_at_ms") > 0; }

Json markSnapshotPayloadMissing(const Json& entry) {
    Json out = entry.is_object() ? entry : Json::object();
    const Json& items = jsonValueAt(entry, "items");
    const Json& preferences = jsonValueAt(entry, "preferences");
    out["items"] = items.is_array() ? items : Json::array();
    out["items_complete"] = false;
    out["preferences"] = preferences.is_object() ? preferences : Json::object();
    out["preferences_complete"] = false;
    return out;
}

QString hexEncode(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

std::vector<Json> readRecoverySnapshots(const PreferencesStore& prefs, qint64 userId) {
    std::vector<Json> out;
    const std::optional<QString> text = storedSyncText(prefs, recoverySnapshotIndexKey(userId));
    if (!text || text->trimmed().isEmpty()) return out;
    const Json index = Json::parse(text->toStdString(), nullptr, false);
    if (!index.is_array()) return out;
    for (const Json& entry : index) {
        if (out.size() >= size_t(kMaxRecoverySnapshots)) break;
        if (!entry.is_object()) continue;
        Json loaded = loadPayload(prefs, userId, entry);
        if (hasSnapshotTime(loaded)) out.push_back(std::move(loaded));
    }
    return out;
}

Task<void> writeRecoverySnapshots(PreferencesStore& prefs, qint64 userId, std::vector<Json> records) {
    Json index = Json::array();
    QSet<QString> written;
    for (size_t n = 0; n < records.size() && n < size_t(kMaxRecoverySnapshots); ++n) {
        const Json record = normalizeRecoverySnapshot(records[n], userId);
        const std::vector<SnapshotItem> items = parseSnapshotItems(record["items"]);
        const DeviceSyncSnapshotPreferences preferences = normalizeSnapshotPreferences(record["preferences"], userId);
        Json payload = Json::object();
        payload["user_id"] = userId;
        payload["snapshot_id"] = record["id"];
        payload["items"] = itemsJson(items);
        payload["preferences"] = preferences.values;
        const QByteArray bytes = dumpJsonBytes(payload);
        const QString digest = sha256Hex(bytes);
        const qint64 createdAt = toIntOrZero(record["created_at_ms"]);
        const QString ref = QString::number(createdAt) + u'_' + digest.left(20);
        const qint64 chunks = chunkCountFor(bytes.size());
        for (qint64 i = 0; i < chunks; ++i) {
            const QString key = chunkKey(userId, ref, i);
            const QByteArray slice = bytes.mid(i * kRecoverySnapshotChunkBytes, kRecoverySnapshotChunkBytes);
            co_await persistPreferenceString(prefs, key, QString::fromLatin1(slice.toBase64()));
            written.insert(key);
        }
        Json entry = Json::object();
        entry["version"] = 4;
        entry["user_id"] = userId;
        entry["id"] = record["id"];
        entry["created_at_ms"] = createdAt;
        entry["reason"] = record["reason"];
        entry["items_total"] = std::max(toIntOrZero(jsonValueAt(record, "items_total")), qint64(items.size()));
        entry["items_complete"] = entryFlag(record, "items_complete");
        entry["preferences_total"] = std::max(toIntOrZero(jsonValueAt(record, "preferences_total")), preferences.count);
        entry["preferences_complete"] = entryFlag(record, "preferences_complete");
        entry["payload_ref"] = ref.toStdString();
        entry["payload_chunk_count"] = chunks;
        entry["payload_byte_length"] = qint64(bytes.size());
        entry["payload_sha256"] = digest.toStdString();
        index.push_back(std::move(entry));
    }
    co_await persistPreferenceString(prefs, recoverySnapshotIndexKey(userId), dumpJsonText(index));
    const QString prefix = recoverySnapshotChunkPrefix(userId);
    for (const QString& key : prefs.getKeys()) {
        if (key.startsWith(prefix) && !written.contains(key)) co_await removeSyncKey(prefs, key);
    }
}

std::optional<DeviceSyncSnapshotSummary> latestSnapshotSummary(const PreferencesStore& prefs, qint64 userId) {
    if (userId < 1) return std::nullopt;
    const std::vector<Json> records = readRecoverySnapshots(prefs, userId);
    if (records.empty()) return std::nullopt;
    return snapshotSummary(records.front());
}

namespace {

Json snapshotRecord(const QString& reason, qint64 userId, const DeviceSyncSnapshotItems& items,
                    const DeviceSyncSnapshotPreferences& preferences, qint64 now) {
    Json entry = Json::object();
    entry["version"] = 4;
    entry["user_id"] = userId;
    entry["id"] = (QString::number(now) + u'-' + QString::number(items.count)).toStdString();
    entry["created_at_ms"] = now;
    entry["reason"] = reason.trimmed().toStdString();
    entry["items"] = itemsJson(items.records);
    entry["items_total"] = items.count;
    entry["items_complete"] = true;
    entry["preferences"] = preferences.values;
    entry["preferences_total"] = preferences.count;
    entry["preferences_complete"] = preferences.complete;
    return entry;
}

}  // namespace

Task<Json> recoverySnapshotRecordOfNow(QString reason, qint64 userId) {
    const std::shared_ptr<PreferencesStore> handle = co_await PreferencesStore::instance();
    const std::vector<SnapshotItem> records = co_await collectLocalSyncItems(progressScopeOfUser(userId));
    co_return snapshotRecord(reason, userId, collectSnapshotItems(records), captureSnapshotPreferences(*handle, userId),
                             deviceSyncNowMs());
}

Task<std::optional<DeviceSyncSnapshotSummary>> captureRecoverySnapshot(QString reason, qint64 userId,
                                                                       RecoverySnapshotOptions options) {
    if (userId < 1) co_return std::nullopt;
    if (!options.anyUser && UserSession::instance().currentUserId() != userId) co_return std::nullopt;
    const std::shared_ptr<PreferencesStore> handle = co_await PreferencesStore::instance();
    PreferencesStore& prefs = *handle;
    std::vector<Json> snapshots = readRecoverySnapshots(prefs, userId);
    if (!snapshots.empty() && !indexIsCurrent(storedSyncText(prefs, recoverySnapshotIndexKey(userId)))) {
        // Older inline records move into chunks once.
        std::vector<Json> normalized;
        for (const Json& entry : snapshots) normalized.push_back(normalizeRecoverySnapshot(entry, userId));
        co_await writeRecoverySnapshots(prefs, userId, normalized);
        snapshots = readRecoverySnapshots(prefs, userId);
    }
    std::vector<SnapshotItem> records;
    if (options.items) {
        records = *options.items;
    } else {
        records = co_await collectLocalSyncItems(progressScopeOfUser(userId));
    }
    const DeviceSyncSnapshotItems items = collectSnapshotItems(records);
    const DeviceSyncSnapshotPreferences preferences = captureSnapshotPreferences(prefs, userId);
    if (!options.force && items.count == 0 && preferences.values.empty()) co_return std::nullopt;
    const qint64 now = deviceSyncNowMs();
    if (!snapshots.empty()) {
        const Json& newest = snapshots.front();
        const std::vector<SnapshotItem> newestItems = parseSnapshotItems(jsonValueAt(newest, "items"));
        const bool smaller = options.keepLarger && items.count < snapshotItemsTotal(newest, newestItems);
        const bool tooSoon = options.minIntervalMs > 0 && now - entryInt(newest, "created_at_ms") < options.minIntervalMs;
        if (smaller || tooSoon || snapshotMatches(newest, items, preferences)) co_return snapshotSummary(newest);
    }
    Json entry = snapshotRecord(reason, userId, items, preferences, now);
    snapshots.insert(snapshots.begin(), entry);
    if (snapshots.size() > size_t(kMaxRecoverySnapshots)) snapshots.resize(size_t(kMaxRecoverySnapshots));
    co_await writeRecoverySnapshots(prefs, userId, std::move(snapshots));
    co_return snapshotSummary(entry);
}

}  // namespace quorvinel
