#pragma once

// Keeps the app-wide reachability fresh while some screen cares: screens
// retain the monitor when they start and release it when they go; while at
// least one holds it and the app is in the foreground, the service is
// probed every 12 s, and 1.2 s after each return to the foreground.

#include "core/async/clock.h"
#include "core/async/task.h"

#include <chrono>
#include <optional>

namespace quorvinel {

// The app's lifecycle as the window shows it: resumed while shown and not
// minimised.
enum class AppLifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

class ConnectivityMonitor {
public:
    static constexpr std::chrono::seconds kCheckInterval{12};
    static constexpr std::chrono::milliseconds kResumeCheckDelay{1200};
    static constexpr std::chrono::seconds kResumeGrace{8};

    static ConnectivityMonitor& instance();
    ConnectivityMonitor() = default;
    ~ConnectivityMonitor();
    ConnectivityMonitor(const ConnectivityMonitor&) = delete;
    ConnectivityMonitor& operator=(const ConnectivityMonitor&) = delete;

    // One more watcher: follows the lifecycle, keeps the periodic check
    // running and checks at once when the app is in the foreground.
    void retain();
    // One watcher less; the last one stops the timers and the lifecycle
    // following. Extra releases leave the count at 0.
    void release();
    // A forced check.
    Task<bool> checkNow();

    // Called by the owner of the app's lifecycle on every change. The state
    // is always stored; timers follow it only while some watcher exists.
    void onLifecycleChanged(AppLifecycleState state);

    bool isAppResumed() const { return state_ == AppLifecycleState::Resumed; }
    bool inResumeGrace() const;
    int watchers() const { return watchers_; }
    bool isObservingLifecycle() const { return observing_; }
    bool isPeriodicCheckActive() const { return periodic_.isActive(); }

    void resetForTesting();

private:
    void updatePeriodicCheck();
    void cancelResumeCheck();
    static void launchCheck();

    AppLifecycleState state_ = AppLifecycleState::Resumed;
    int watchers_ = 0;
    PeriodicTimer periodic_;
    Clock* resumeCheckClock_ = nullptr;
    Clock::TimerId resumeCheck_ = 0;
    std::optional<std::chrono::steady_clock::time_point> resumeGraceEnd_;
    bool observing_ = false;
};

}  // namespace quorvinel
