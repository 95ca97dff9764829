#pragma once

// A one-shot timer on the clock seam that can be cancelled and restarted:
// the watch tab's short timers (settle, auto-hide, badge). A new start
// replaces the pending one; the destructor cancels it.

#include "core/async/clock.h"
#include "core/async/zone.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::watch {

class WatchTimer {
public:
    WatchTimer() = default;
    ~WatchTimer() { stop(); }
    WatchTimer(const WatchTimer&) = delete;
    WatchTimer& operator=(const WatchTimer&) = delete;

    template <class F>
    void start(std::chrono::milliseconds interval, F&& fn) {
        stop();
        clock_ = &Clock::current();
        startedAt_ = clock::steadyNow();
        // The callback clears the timer before it runs, so it may restart it.
        std::weak_ptr<int> alive = alive_;
        const int serial = ++serial_;
        id_ = clock_->startTimer(interval, false,
                                 Zone::bind([this, alive, serial, fn = std::forward<F>(fn)]() mutable {
                                     if (alive.expired() || serial != serial_) return;
                                     clock_ = nullptr;
                                     id_ = 0;
                                     fn();
                                 }));
    }
    void stop() {
        if (!clock_) return;
        Clock::stopTimerOn(clock_, id_);
        clock_ = nullptr;
        id_ = 0;
        ++serial_;
    }
    bool isActive() const { return clock_ != nullptr; }
    // When the running timer was started; none when it is not running.
    std::optional<std::chrono::steady_clock::time_point> startedAt() const {
        return isActive() ? std::optional(startedAt_) : std::nullopt;
    }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Clock* clock_ = nullptr;
    Clock::TimerId id_ = 0;
    int serial_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace quorvinel::watch
