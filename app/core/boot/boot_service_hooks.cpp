#include "core/boot/boot_service_hooks.h"

#include "core/downloads/offline_download_store.h"
#include "core/service_reset.h"

namespace quorvinel {
namespace {

const ServiceReset hooksReset([] { BootServiceHooks::resetForTesting(); });

Task<void> runOrNothing(const std::function<Task<void>()>& hook) {
    if (hook) return hook();
    return Task<void>::ready();
}

}  // namespace

BootServiceHooks& BootServiceHooks::instance() {
    static BootServiceHooks hooks;
    return hooks;
}

void BootServiceHooks::resetForTesting() { instance() = {}; }

Task<void> BootServiceHooks::runDeviceSyncStart() { return runOrNothing(instance().deviceSyncStart); }
Task<void> BootServiceHooks::runDesktopNotificationsInit() { return runOrNothing(instance().desktopNotificationsInit); }
Task<void> BootServiceHooks::runMediaCacheEnsureDirectory() {
    return runOrNothing(instance().mediaCacheEnsureDirectory);
}
Task<bool> BootServiceHooks::runHasLegacyDownloads() {
    if (instance().hasLegacyDownloads) return instance().hasLegacyDownloads();
    return OfflineDownloadStore::hasLegacyDownloads();
}

}  // namespace quorvinel
