#pragma once

// Local recovery snapshots of a user's synced progress: up to four per user,
// newest first, in the preferences. The index holds one record per snapshot;
// the payload (records and per-episode preferences) lives in base64 chunks
// beside it, checked by its SHA-256 when read back.

#include "core/async/task.h"
#include "core/json.h"
#include "sync/device_sync_progress_item.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorvinel {

class PreferencesStore;

inline constexpr int kMaxRecoverySnapshots = 4;
inline constexpr qint64 kRecoverySnapshotChunkBytes = 49'152;

struct DeviceSyncSnapshotItems {
    std::vector<DeviceSyncProgressItem> records;
    qint64 count = 0;
    bool complete = false;
};

struct DeviceSyncSnapshotPreferences {
    Json values = Json::object();  // key -> bool, int, double, text or list of texts
    qint64 count = 0;
    bool complete = false;
};

struct DeviceSyncSnapshotSummary {
    qint64 createdAtMs = 0;
    qint64 itemCount = 0;
    bool operator==(const DeviceSyncSnapshotSummary&) const = default;
};

QString recoverySnapshotIndexKey(qint64 userId);
QString recoverySnapshotChunkPrefix(qint64 userId);
bool isUserRecentPreferenceKey(const QString& key, QStringView scope);

DeviceSyncSnapshotPreferences normalizeSnapshotPreferences(const Json& values, qint64 userId);
DeviceSyncSnapshotPreferences captureSnapshotPreferences(const PreferencesStore& prefs, qint64 userId);
DeviceSyncSnapshotItems collectSnapshotItems(const std::vector<DeviceSyncProgressItem>& records);
std::vector<DeviceSyncProgressItem> parseSnapshotItems(const Json& value);
qint64 snapshotItemsTotal(const Json& entry, const std::vector<DeviceSyncProgressItem>& records);
bool snapshotItemsComplete(const Json& entry, const std::vector<DeviceSyncProgressItem>& records);
bool snapshotPreferencesComplete(const Json& entry, const DeviceSyncSnapshotPreferences& captured);
bool snapshotMatches(const Json& entry, const DeviceSyncSnapshotItems& items,
                     const DeviceSyncSnapshotPreferences& preferences);
DeviceSyncSnapshotSummary snapshotSummary(const Json& entry);
qint64 recoverySnapshotUserId(const Json& entry, qint64 fallbackUserId);
Json normalizeRecoverySnapshot(const Json& entry, qint64 fallbackUserId);
bool hasSnapshotPayload(const Json& entry);
bool hasSnapshotTime(const Json& entry);
Json markSnapshotPayloadMissing(const Json& entry);
QString hexEncode(const QByteArray& bytes);

// The usable records, newest first, at most four, each with its payload
// inline or marked missing. Never fails: a broken index reads as empty.
std::vector<Json> readRecoverySnapshots(const PreferencesStore& prefs, qint64 userId);
// Writes up to four records with their chunks, then removes the user's
// chunks no record uses. A refused write throws.
Task<void> writeRecoverySnapshots(PreferencesStore& prefs, qint64 userId, std::vector<Json> records);

// The newest usable snapshot's time and item count; none without one.
std::optional<DeviceSyncSnapshotSummary> latestSnapshotSummary(const PreferencesStore& prefs, qint64 userId);

struct RecoverySnapshotOptions {
    bool force = false;
    bool anyUser = false;
    std::optional<std::vector<DeviceSyncProgressItem>> items;
    bool keepLarger = false;
    qint64 minIntervalMs = 0;
};
// The summary of the snapshot now newest (new or reused), or none.
Task<std::optional<DeviceSyncSnapshotSummary>> captureRecoverySnapshot(QString reason, qint64 userId,
                                                                       RecoverySnapshotOptions options = {});

// A record of what is here now, in the stored records' form, kept by the
// caller alone: it takes none of the four places.
Task<Json> recoverySnapshotRecordOfNow(QString reason, qint64 userId);

}  // namespace quorvinel
