#include "core/async/clock.h"

#include <QHash>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace quorvinel {
namespace {

// Qt timers on the UI thread's event loop.
class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point steadyNow() const override { return std::chrono::steady_clock::now(); }

    TimerId startTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) override {
        const TimerId id = nextTimerId();
        auto* timer = new QTimer(&owner_);
        timer->setSingleShot(!repeat);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, fn = std::move(fn)] {
            if (!repeat) stopTimer(id);  // first, so `fn` may start a new one
            fn();
        });
        timers_.insert(id, timer);
        timer->start(interval);
        return id;
    }

    void stopTimer(TimerId id) override {
        if (QTimer* timer = timers_.take(id)) {
            timer->stop();
            // The timer may be inside its own timeout signal.
            timer->deleteLater();
        }
    }

private:
    QObject owner_;
    QHash<TimerId, QTimer*> timers_;
};

struct LiveClocks {
    std::mutex mutex;
    std::unordered_set<const Clock*> clocks;
};
LiveClocks& liveClocks() {
    static LiveClocks* const live = new LiveClocks;  // clocks may outlive statics
    return *live;
}

Clock*& installed() {
    static Clock* clock = nullptr;
    return clock;
}

}  // namespace

Clock::Clock() {
    LiveClocks& live = liveClocks();
    const std::lock_guard lock(live.mutex);
    live.clocks.insert(this);
}

Clock::~Clock() {
    LiveClocks& live = liveClocks();
    const std::lock_guard lock(live.mutex);
    live.clocks.erase(this);
}

void Clock::stopTimerOn(Clock* clock, TimerId id) {
    if (!clock) return;
    {
        LiveClocks& live = liveClocks();
        const std::lock_guard lock(live.mutex);
        if (!live.clocks.contains(clock)) return;
    }
    clock->stopTimer(id);
}

Clock::TimerId Clock::nextTimerId() {
    static std::atomic<TimerId> last{0};
    return ++last;
}

Clock& Clock::system() {
    static SystemClock* const clock = new SystemClock;  // lives until exit, like its timers
    return *clock;
}

Clock& Clock::current() {
    Clock* clock = installed();
    return clock ? *clock : system();
}

Clock* Clock::install(Clock* clock) { return std::exchange(installed(), clock); }

namespace clock {

QDateTime localNow() {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(millis);
}

Task<void> delay(std::chrono::milliseconds interval) {
    Completer<void> completer;
    Clock::current().startTimer(interval, false, [completer] { completer.complete(); });
    co_await completer.task();
}

}  // namespace clock

void PeriodicTimer::stop() {
    if (!clock_) return;
    Clock::stopTimerOn(clock_, id_);
    clock_ = nullptr;
    id_ = 0;
}

}  // namespace quorvinel
