#include "player/hls/windows_hls_command_queue.h"

#include "core/async/clock.h"

namespace quorvinel::player::hls {
namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The action's end, whatever its outcome; the outcome itself stays in `action`.
Task<void> settled(Task<void> action) {
    try {
        co_await action;
    } catch (...) {
    }
}

}  // namespace

WindowsHlsCommandQueue::WindowsHlsCommandQueue() : state_(std::make_shared<State>()) {}

std::optional<Task<void>> WindowsHlsCommandQueue::commandInFlight() const { return state_->inFlight; }

std::optional<Task<void>> WindowsHlsCommandQueue::lateAnswer() const {
    if (!state_->unavailable || !state_->revived || state_->generation != state_->revivalGeneration) return std::nullopt;
    return state_->revived->task();
}

void WindowsHlsCommandQueue::dispose() {
    if (!state_->failedName) state_->failedName = QStringLiteral("player disposal");
    state_->unavailable = true;
    ++state_->generation;
}

Task<WindowsHlsCommandRunResult> WindowsHlsCommandQueue::run(Action action, QString name, bool busyAllowed,
                                                             std::chrono::milliseconds timeout) {
    const std::shared_ptr<State> state = state_;
    if (state->unavailable) {
        throw MessageException(QStringLiteral("Windows HLS backend is unavailable after %1 failed.")
                                   .arg(state->failedName.value_or(name)));
    }
    if (state->inFlight) {
        if (busyAllowed) co_return WindowsHlsCommandRunResult::Busy;
        throw MessageException(QStringLiteral("Windows HLS backend is still processing another command."));
    }
    const int generation = state->generation;
    Task<void> task;
    try {
        task = action();
    } catch (...) {
        task = Task<void>::fromError(std::current_exception());
    }
    const quint64 id = ++state->lastId;
    const Task<void> end = settled(task);
    if (!end.isReady()) {
        state->inFlight = end;
        state->inFlightId = id;
        launch([state, end, id]() -> Task<void> {
            co_await end;
            if (state->inFlightId == id) state->inFlight.reset();
            if (state->timedOutId != id) co_return;
            // libmpv answered after all: unless disposed since, it takes commands again.
            state->timedOutId = 0;
            if (state->unavailable && state->generation == state->revivalGeneration) {
                state->unavailable = false;
                state->failedName.reset();
                if (state->onRevived) state->onRevived();
            }
            if (state->revived) std::exchange(state->revived, std::nullopt)->complete();
        });
    }

    // Finished in time, or not: the timer and the end race for one completer.
    Completer<bool> outcome;
    Clock* source = &Clock::current();
    const Clock::TimerId timer = source->startTimer(timeout, false, [outcome] { outcome.complete(false); });
    launch([end, outcome]() -> Task<void> {
        co_await end;
        outcome.complete(true);
    });
    const bool finished = co_await outcome.task();
    Clock::stopTimerOn(source, timer);

    if (!finished) {
        if (state->generation == generation && state->inFlightId == id && state->inFlight) {
            state->unavailable = true;
            state->failedName = name;
            state->generation = generation + 1;
            state->timedOutId = id;
            state->revivalGeneration = state->generation;
            state->revived = Completer<void>();
        }
        throw WindowsHlsCommandTimeout(
            QStringLiteral("Windows HLS command %1 did not finish in time.").arg(quoted(name)), timeout);
    }
    if (state->inFlightId == id) state->inFlight.reset();
    task.result();  // any other error passes on
    if (state->unavailable || state->generation != generation) {
        throw MessageException(QStringLiteral("Windows HLS command %1 was cancelled.").arg(quoted(name)));
    }
    co_return WindowsHlsCommandRunResult::Completed;
}

}  // namespace quorvinel::player::hls
