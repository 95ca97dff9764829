#include "support/fake_clock.h"

#include <algorithm>

namespace quorvinel::test {

FakeClock::FakeClock(const QDateTime& start)
    : wall_(std::chrono::milliseconds(start.toMSecsSinceEpoch())), previous_(Clock::install(this)) {}

FakeClock::~FakeClock() { Clock::install(previous_); }

Clock::TimerId FakeClock::startTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) {
    const TimerId id = nextTimerId();
    // A repeating timer of 0 ms would fire forever within one advance().
    if (repeat) interval = std::max(interval, std::chrono::milliseconds(1));
    timers_.emplace(id, Timer{elapsed_ + std::max(interval, std::chrono::milliseconds(0)), interval, repeat, std::move(fn)});
    return id;
}

void FakeClock::stopTimer(TimerId id) { timers_.erase(id); }

std::optional<std::chrono::milliseconds> FakeClock::nextDue() const {
    std::optional<std::chrono::milliseconds> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.due < *next) next = timer.due;
    }
    if (next) return *next - elapsed_;
    return std::nullopt;
}

void FakeClock::advance(std::chrono::milliseconds step) {
    const std::chrono::milliseconds end = elapsed_ + step;
    while (true) {
        // The earliest due timer; among equal times, the one started first.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        }
        if (next == timers_.end()) break;
        elapsed_ = std::max(elapsed_, next->second.due);
        std::function<void()> fn = next->second.fn;
        if (next->second.repeat) {
            next->second.due += next->second.interval;
        } else {
            timers_.erase(next);
        }
        fn();  // may start or stop timers
    }
    elapsed_ = end;
}

void FakeClock::setLocalTime(const QDateTime& time) {
    setNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch())));
}

}  // namespace quorvinel::test
