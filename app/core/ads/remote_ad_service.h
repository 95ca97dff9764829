#pragma once

#include "core/async/task.h"
#include "core/enums/app_enums.h"

#include <functional>
#include <map>

class QObject;

namespace quorvinel {

using enums::RemoteAdPlacement;

// The process-wide service of the ads shown before an episode. For now it
// holds what the start-up needs: the once-per-process start and the loads of
// a placement's configuration, one in flight per placement. The load itself
// is a loader set by the configuration code; without one a load does nothing.
class RemoteAdService {
public:
    // Loads and caches the placement's configuration (forced: even when the
    // cached one is still fresh).
    using ConfigLoader = std::function<Task<void>(RemoteAdPlacement placement, bool force)>;

    static RemoteAdService& instance();

    // The start-up's "ad service initialization" step. The first call marks
    // the service started and begins a forced load of the desktop placement
    // without waiting for it; it completes at once, also when the load fails
    // (that failure goes to the calling zone's handler). Later calls do
    // nothing.
    Task<void> ensureInitialized();
    bool isInitialized() const { return initialized_; }

    // A load of the placement in flight is shared; otherwise a new one starts
    // and is forgotten again when it ends, whatever the outcome.
    Task<void> _loadConfigShared(RemoteAdPlacement placement, bool force = false);
    bool isLoading(RemoteAdPlacement placement) const { return inFlight_.count(placement) != 0; }

    void setConfigLoader(ConfigLoader loader) { loader_ = std::move(loader); }

    // One ad break over `context`: `onStarted` runs when an ad begins to
    // show; true when one was shown. Until ad pages are configured there is
    // none: false at once, `onStarted` never runs. A test may stand in.
    using AdBreak = std::function<Task<bool>(QObject* context, std::function<void()> onStarted)>;
    Task<bool> showAdBreak(QObject* context, std::function<void()> onStarted);
    void setAdBreakForTesting(AdBreak adBreak) { adBreak_ = std::move(adBreak); }

    // Test seam: a fresh service (not started, no loader, nothing in flight).
    static void resetForTesting();

private:
    struct Load {
        quint64 serial = 0;
        Task<void> task;
    };

    RemoteAdService() = default;
    Task<void> runLoad(RemoteAdPlacement placement, bool force, quint64 serial);

    bool initialized_ = false;
    ConfigLoader loader_;
    AdBreak adBreak_;
    std::map<RemoteAdPlacement, Load> inFlight_;
};

}  // namespace quorvinel
