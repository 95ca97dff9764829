#pragma once

#include "core/json.h"
#include "sync/device_sync_progress_item.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <vector>

namespace quorvinel {

// One device of the account, as the server lists it.
struct DeviceSyncDevice {
    QString id;  // never empty in a read state
    QString platform;
    QString deviceType;
    QString deviceName;
    bool isCurrent = false;
    bool isOnline = false;
    bool sessionActive = true;
    bool willReceiveOnNextConnection = false;
    qint64 lastSeenAtMs = 0;  // 0: unknown

    static DeviceSyncDevice fromJson(const Json& map);

    bool operator==(const DeviceSyncDevice&) const = default;
};

// What the server reports about the account's sync state: one page of
// records, the deletions, the devices and the position to read on from.
struct DeviceSyncServerState {
    std::vector<DeviceSyncProgressItem> items;
    SyncKeySet deletedKeys;
    SyncIntMap deletionTimes;  // key -> deletion time in ms
    std::vector<DeviceSyncDevice> devices;
    QString revision = QStringLiteral("0");
    qint64 serverTimeMs = 0;
    bool enabled = false;
    bool autoSync = false;
    bool hasMore = false;
    QString nextCursor = QStringLiteral("0");
    qint64 lastClientSeq = 0;
    bool resetRequired = false;
    qint64 ignored = 0;

    // Never fails on content: bad entries are dropped, missing values take
    // their defaults. A "result" map overlays the reply's own entries.
    static DeviceSyncServerState fromJson(const Json& reply);
    // Not stale: a reset, or a revision not older than `localRevision`.
    bool isAcceptable(const QString& localRevision) const;
};

}  // namespace quorvinel
