#pragma once

#include "core/async/clock.h"

#include <QDateTime>

#include <chrono>
#include <map>
#include <optional>
#include <utility>

namespace quorvinel::test {

// A clock that stands still until the test moves it. It installs itself as
// the process clock for its lifetime, so every service and helper that asks
// the clock (clock::now, delay, singleShot, PeriodicTimer, withTimeout) runs
// on it. advance() fires the timers that fall due, in time order, each with
// now() at its due time; nothing sleeps.
class FakeClock final : public Clock {
public:
    // Starts at `start` (local time).
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::chrono::system_clock::time_point now() const override { return wall_ + elapsed_; }
    std::chrono::steady_clock::time_point steadyNow() const override {
        return std::chrono::steady_clock::time_point(elapsed_);
    }
    TimerId startTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) override;
    void stopTimer(TimerId id) override;

    // Moves time on by `step`, firing every timer due on the way.
    void advance(std::chrono::milliseconds step);
    // Moves the wall clock to `time` without firing anything, as a change of
    // the system time would; the monotonic time stays.
    void setLocalTime(const QDateTime& time);
    void setNow(std::chrono::system_clock::time_point time) { wall_ = time - elapsed_; }

    // Timers started and not yet finished or stopped.
    int pendingTimers() const { return int(timers_.size()); }
    // Time until the next timer falls due; none when no timer is pending.
    std::optional<std::chrono::milliseconds> nextDue() const;

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval;
        bool repeat;
        std::function<void()> fn;
    };

    std::chrono::system_clock::time_point wall_;
    std::chrono::milliseconds elapsed_{0};
    std::map<TimerId, Timer> timers_;
    Clock* previous_ = nullptr;
};

}  // namespace quorvinel::test
