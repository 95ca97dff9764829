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

}  // namespace quorvinel
