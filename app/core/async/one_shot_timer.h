#pragma once

// A cancellable one-shot timer on the clock seam, owned by the object that
// starts it: a new start replaces the pending shot, stop() and the destructor
// cancel it. The callback runs in the zone that was current at start(), after
// the timer has marked itself idle, so it may start the timer again.

#include "core/async/clock.h"
#include "core/async/zone.h"

#include <chrono>
#include <utility>

namespace quorvinel {

class OneShotTimer {
public:
    OneShotTimer() = default;
    ~OneShotTimer() { stop(); }
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    template <class F>
    void start(std::chrono::milliseconds interval, F&& fn) {
        stop();
        clock_ = &Clock::current();
        interval_ = interval;
        const quint64 shot = ++shot_;
        id_ = clock_->startTimer(interval, false, Zone::bind([this, shot, fn = std::forward<F>(fn)]() mutable {
                                     if (shot != shot_) return;
                                     clock_ = nullptr;
                                     fn();
                                 }));
    }
    void stop() {
        if (clock_) Clock::stopTimerOn(clock_, id_);
        clock_ = nullptr;
        ++shot_;
    }
    bool isActive() const { return clock_ != nullptr; }
    // The interval of the pending shot, or of the last one.
    std::chrono::milliseconds interval() const { return interval_; }

private:
    Clock* clock_ = nullptr;
    Clock::TimerId id_ = 0;
    quint64 shot_ = 0;
    std::chrono::milliseconds interval_{0};
};

}  // namespace quorvinel
