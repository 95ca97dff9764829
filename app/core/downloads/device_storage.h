#pragma once

// The device storage figures the offline library shows, asked of the
// platform over the "anime_app/settings" channel.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"

#include <QVariant>

#include <optional>

namespace quorvinel {

inline const QString kSettingsChannel = QStringLiteral("anime_app/settings");
inline const QString kGetDeviceStorageInfoMethod = QStringLiteral("getDeviceStorageInfo");

// The figures of a reply map ("totalBytes", "freeBytes", "availableBytes",
// "usedBytes"); none when the reply is not a map.
std::optional<DeviceStorageInfo> deviceStorageInfoFromReply(const QVariant& reply);

// Calls "getDeviceStorageInfo"; none on any failure of the call.
Task<std::optional<DeviceStorageInfo>> readDeviceStorageInfo();

// What a storage card shows. Without device figures the device counts as
// 32 GiB of which the downloads use their own size.
struct OfflineStorageFigures {
    static constexpr qint64 kDefaultTotalBytes = 34'359'738'368;
    qint64 totalBytes = 0;
    qint64 usedBytes = 0;
    qint64 freeBytes = 0;
    double fillFraction = 0;  // used ÷ total in 0..1; 0 for a total of 0 or less
};
OfflineStorageFigures offlineStorageFigures(const std::optional<DeviceStorageInfo>& device, qint64 offlineBytes);

}  // namespace quorvinel
