#pragma once

// The services the boot sequence starts that belong to later areas (device
// sync, desktop notifications, the media cache, the download store).
// Each area puts its own entry point here when it starts up; until then the
// boot runs the default, which does nothing.

#include "core/async/task.h"

#include <functional>

namespace quorvinel {

struct BootServiceHooks {
    // DeviceSyncController.start; its failure reaches the boot step's log.
    std::function<Task<void>()> deviceSyncStart;
    // DesktopNotificationService.ensureInitialized.
    std::function<Task<void>()> desktopNotificationsInit;
    // PersistentMediaCache.ensureDirectory; failures are ignored by the caller.
    std::function<Task<void>()> mediaCacheEnsureDirectory;
    // Whether downloads stored by a legacy version exist; unset: the
    // download store's own answer (OfflineDownloadStore::hasLegacyDownloads).
    std::function<Task<bool>()> hasLegacyDownloads;

    // The process hooks; an unset entry runs the default.
    static BootServiceHooks& instance();
    static void resetForTesting();

    static Task<void> runDeviceSyncStart();
    static Task<void> runDesktopNotificationsInit();
    static Task<void> runMediaCacheEnsureDirectory();
    static Task<bool> runHasLegacyDownloads();
};

}  // namespace quorvinel
