#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace quorvinel {

// A synced progress record as far as merging local and server records
// reads it: the slot it fills, its position and when it changed. Device sync
// builds these from the progress stores.
struct DeviceSyncProgressItem {
    QString key;  // "recent:<id>:<n>" or "kodik:<id>:<season>:<episode>"
    qint64 positionSeconds = 0;
    qint64 updatedAtMs = 0;

    const QString& syncKey() const { return key; }

    bool operator==(const DeviceSyncProgressItem&) const = default;
};

// Local records laid over the server's, one per sync key, newest first. A
// local record replaces the one held for its key when it is further on or,
// at the same position, at least as new (a tie keeps the local one). Only a
// complete server state brings its records and its deletions: a local record
// older than its key's deletion time is then dropped.
std::vector<DeviceSyncProgressItem> mergeDeviceSyncItems(const std::vector<DeviceSyncProgressItem>& local,
                                                         bool serverComplete,
                                                         const QHash<QString, qint64>& deletedAtMsByKey,
                                                         const std::vector<DeviceSyncProgressItem>& server);

}  // namespace quorvinel
