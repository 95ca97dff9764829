#pragma once

// The one seam for time: what time it is, and timers. Everything that waits,
// polls, retries, debounces or cools down goes through here, so a test can
// install a FakeClock (tests/support/) and move time on without sleeping.
//
//     co_await clock::delay(900ms);
//     clock::singleShot(250ms, this, [this] { ... });
//     PeriodicTimer poll_;  poll_.start(45s, [this] { refresh(); });
//     auto reply = co_await clock::withTimeout(request(), 20s, "request");
//
// Callbacks run on the UI thread, in the zone that was current when they
// were scheduled, like the helpers of async.h.

#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvinel {

// The source of time. The process uses the system clock unless a test has
// installed another one (FakeClock installs itself for its lifetime).
class Clock {
public:
    using TimerId = quint64;

    Clock();
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Wall-clock time (local calendar computations start from here).
    virtual std::chrono::system_clock::time_point now() const = 0;
    // Monotonic time, for intervals and cool-downs.
    virtual std::chrono::steady_clock::time_point steadyNow() const = 0;

    // Calls `fn` once after `interval`, or every `interval` when `repeat`,
    // until stopTimer. `fn` runs as given: the helpers below bind the zone.
    virtual TimerId startTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) = 0;
    // Stopping an unknown or finished timer does nothing.
    virtual void stopTimer(TimerId id) = 0;

    // The clock in use; the system clock unless a test installed one.
    static Clock& current();
    static Clock& system();
    // Makes `clock` current (null: the system clock) and returns the one it
    // replaced. Timers already started stay with the clock that started them.
    static Clock* install(Clock* clock);

    // Stops `id` on `clock` when that clock still exists. Whatever keeps a
    // clock to stop its timer later stops it through here: a test's clock
    // may be gone before the objects that used it.
    static void stopTimerOn(Clock* clock, TimerId id);

protected:
    // Timer ids unique in the process, so an id kept past its clock never
    // names a timer of another clock.
    static TimerId nextTimerId();
};

namespace clock {

inline std::chrono::system_clock::time_point now() { return Clock::current().now(); }
inline std::chrono::steady_clock::time_point steadyNow() { return Clock::current().steadyNow(); }
// The current local date and time.
QDateTime localNow();
// Wall-clock time since the epoch, the form stored records and logs keep.
inline qint64 nowMs() {
    return std::chrono::floor<std::chrono::milliseconds>(now().time_since_epoch()).count();
}
inline qint64 nowMicros() {
    return std::chrono::floor<std::chrono::microseconds>(now().time_since_epoch()).count();
}

// Runs `fn` once after `interval`, in the current zone; nothing happens when
// `context` is destroyed first.
template <class F>
void singleShot(std::chrono::milliseconds interval, const QObject* context, F&& fn) {
    QPointer<const QObject> guard(context);
    const bool guarded = context != nullptr;
    Clock::current().startTimer(interval, false,
                                Zone::bind([guard, guarded, fn = std::forward<F>(fn)]() mutable {
                                    if (guarded && !guard) return;
                                    fn();
                                }));
}

// Completes after `interval` of clock time.
Task<void> delay(std::chrono::milliseconds interval);

// The task's outcome, or TimeoutException(`message`) when it has not finished
// within `interval`. The task itself goes on; a late failure of it counts as
// seen.
template <class T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds interval, QString message) {
    if (task.isReady()) co_return co_await std::move(task);
    Completer<T> completer;
    Clock* source = &Clock::current();
    const Clock::TimerId timer = source->startTimer(interval, false, [completer, message] {
        completer.completeError(TimeoutException(message));
    });
    launch([task = std::move(task), completer, source, timer]() mutable -> Task<void> {
        co_await completeWhenDone(completer, std::move(task));
        Clock::stopTimerOn(source, timer);
    });
    co_return co_await completer.task();
}

}  // namespace clock

// A repeating timer owned by the object that starts it: every tick runs in
// the zone that was current at start(); stopped by stop(), by a new start()
// and by its destructor.
class PeriodicTimer {
public:
    PeriodicTimer() = default;
    ~PeriodicTimer() { stop(); }
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    template <class F>
    void start(std::chrono::milliseconds interval, F&& fn) {
        stop();
        clock_ = &Clock::current();
        interval_ = interval;
        id_ = clock_->startTimer(interval, true, Zone::bind(std::forward<F>(fn)));
    }
    void stop();
    bool isActive() const { return clock_ != nullptr; }
    std::chrono::milliseconds interval() const { return interval_; }

private:
    Clock* clock_ = nullptr;
    Clock::TimerId id_ = 0;
    std::chrono::milliseconds interval_{0};
};

}  // namespace quorvinel
