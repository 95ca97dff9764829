#pragma once

#include "core/json.h"
#include "sync/device_sync_progress_item.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvinel {

// One numbered upload: records to store and keys to delete on the server.
// Kept in the preferences while it is in flight. A value: renumbering makes
// a copy.
struct DeviceSyncBatch {
    static constexpr qsizetype kMaxStoredLength = 524'288;
    static constexpr size_t kMaxItems = 100;
    static constexpr qsizetype kMaxTombstones = 200;

    QString batchId;       // ^[A-Za-z0-9_-]{16,96}$
    QString baseRevision;  // 1..24 digits: the cursor when the batch was built
    qint64 clientSeq = 0;
    qint64 clientTimeMs = 0;
    std::vector<DeviceSyncProgressItem> items;
    SyncIntMap tombstones;  // key -> deletion time in ms
    bool manual = false;
    bool legacyImport = false;

    Json toJson() const;
    // None for a text that is missing, too long, not a JSON object, or with a
    // bad id, revision, sequence or time. Keeps the first 100 records that
    // read (future times allowed: this client wrote them) and, of the first
    // 200 tombstones in stored order, those with a good key and time.
    static std::optional<DeviceSyncBatch> fromStoredJson(const QString& text);
    DeviceSyncBatch renumbered(const QString& newBatchId, const QString& newBaseRevision, qint64 newClientSeq,
                               qint64 newClientTimeMs) const;
    // The "deleted_items" of the upload: {"item_key", "updated_at_ms"} per tombstone.
    Json deletedItemsJson() const;

    bool operator==(const DeviceSyncBatch&) const = default;
};

// "^[A-Za-z0-9_-]{16,96}$" and 1..24 ASCII digits.
bool isDeviceSyncBatchId(const QString& text);
bool isDeviceSyncRevisionText(const QString& text);

// 24 bytes of the system's secure random source in URL-safe base64 without
// padding: 32 characters.
QString newDeviceSyncBatchId();

}  // namespace quorvinel
