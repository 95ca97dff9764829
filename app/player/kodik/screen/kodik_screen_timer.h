#pragma once

// A cancellable one-shot timer of the voice-over player screen, on the app
// clock: started again it replaces its pending shot; stopped by stop() and
// by its destructor.

#include "core/async/clock.h"

#include <chrono>
#include <functional>

namespace quorvinel {

class KodikScreenTimer {
public:
    KodikScreenTimer() = default;
    ~KodikScreenTimer() { stop(); }
    KodikScreenTimer(const KodikScreenTimer&) = delete;
    KodikScreenTimer& operator=(const KodikScreenTimer&) = delete;

    template <class F>
    void start(std::chrono::milliseconds interval, F&& fn) {
        stop();
        clock_ = &Clock::current();
        const quint64 generation = ++generation_;
        id_ = clock_->startTimer(interval, false,
                                 Zone::bind([this, generation, fn = std::forward<F>(fn)]() mutable {
                                     if (generation != generation_) return;
                                     clock_ = nullptr;
                                     fn();
                                 }));
    }
    void stop() {
        if (clock_) clock_->stopTimer(id_);
        clock_ = nullptr;
        ++generation_;
    }
    bool isActive() const { return clock_ != nullptr; }

private:
    Clock* clock_ = nullptr;
    Clock::TimerId id_ = 0;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
