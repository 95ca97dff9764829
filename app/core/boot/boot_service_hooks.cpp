#include "core/boot/boot_service_hooks.h"

#include "core/service_reset.h"

namespace quorvinel {
namespace {

const ServiceReset hooksReset([] { BootServiceHooks::resetForTesting(); });

template <class T>
Task<T> runOr(const std::function<Task<T>()>& hook, T fallback) {
    if (hook) return hook();
    return Task<T>::fromValue(std::move(fallback));
}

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
Task<void> BootServiceHooks::runRemoteAdWarmUp() { return runOrNothing(instance().remoteAdWarmUp); }
Task<void> BootServiceHooks::runDesktopNotificationsInit() { return runOrNothing(instance().desktopNotificationsInit); }
Task<void> BootServiceHooks::runMediaCacheEnsureDirectory() {
    return runOrNothing(instance().mediaCacheEnsureDirectory);
}
Task<bool> BootServiceHooks::runHasLegacyDownloads() { return runOr(instance().hasLegacyDownloads, false); }

}  // namespace quorvinel
