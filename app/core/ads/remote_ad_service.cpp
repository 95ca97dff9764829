#include "core/ads/remote_ad_service.h"

#include "core/service_reset.h"

#include <memory>

namespace quorvinel {
namespace {

const ServiceReset adsReset([] { RemoteAdService::resetForTesting(); });

std::unique_ptr<RemoteAdService>& slot() {
    static std::unique_ptr<RemoteAdService> service;
    return service;
}

// Across instances, so a load left over from a replaced service never
// matches a newer entry.
quint64 nextLoadSerial = 0;

}  // namespace

RemoteAdService& RemoteAdService::instance() {
    if (!slot()) slot().reset(new RemoteAdService);
    return *slot();
}

void RemoteAdService::resetForTesting() { slot().reset(); }

Task<void> RemoteAdService::ensureInitialized() {
    if (initialized_) return Task<void>::ready();
    // Set first: a first start that fails is not repeated.
    initialized_ = true;
    for (const RemoteAdPlacement placement : {RemoteAdPlacement::Desktop}) {
        // Not awaited: the boot goes on while the configuration loads.
        launch([this, placement] { return _loadConfigShared(placement, true); });
    }
    return Task<void>::ready();
}

Task<void> RemoteAdService::_loadConfigShared(RemoteAdPlacement placement, bool force) {
    if (const auto it = inFlight_.find(placement); it != inFlight_.end()) return it->second.task;
    const quint64 serial = ++nextLoadSerial;
    Task<void> load = runLoad(placement, force, serial);
    // A load that ended before its first suspension has nothing to share.
    if (!load.isReady()) inFlight_[placement] = Load{serial, load};
    return load;
}

Task<void> RemoteAdService::runLoad(RemoteAdPlacement placement, bool force, quint64 serial) {
    // The service outlives every load (a reset in tests replaces it), so the
    // entry is looked up through the instance, not through `this`.
    std::exception_ptr failure;
    try {
        if (loader_) co_await loader_(placement, force);
    } catch (...) {
        failure = std::current_exception();
    }
    if (slot()) {
        auto& loads = slot()->inFlight_;
        if (const auto it = loads.find(placement); it != loads.end() && it->second.serial == serial) loads.erase(it);
    }
    if (failure) std::rethrow_exception(failure);
}

Task<bool> RemoteAdService::showAdBreak(QObject* context, std::function<void()> onStarted) {
    if (adBreak_) co_return co_await adBreak_(context, std::move(onStarted));
    co_return false;
}

}  // namespace quorvinel
