#pragma once

#include <QString>
#include <QVariantMap>

namespace quorvinel::runner {

// The storage figures of the volume holding `path` (or its nearest existing
// parent): "totalBytes", "freeBytes", "availableBytes" and "usedBytes".
// Empty when the volume cannot be measured.
QVariantMap deviceStorageFigures(const QString& path);

// Registers "anime_app/settings": "getDeviceStorageInfo" answers the figures
// of the application data volume; other methods are not implemented.
void registerDeviceStorageChannel();
void unregisterDeviceStorageChannel();

}  // namespace quorvinel::runner
