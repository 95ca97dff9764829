#pragma once

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/errors.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::player::hls {

using quorvinel::WindowsHlsCommandRunResult;

// A command that did not answer within its time-out.
class WindowsHlsCommandTimeout : public TimeoutException {
public:
    WindowsHlsCommandTimeout(QString message, std::chrono::milliseconds duration)
        : TimeoutException(std::move(message)), duration_(duration) {}
    std::chrono::milliseconds duration() const { return duration_; }

private:
    std::chrono::milliseconds duration_;
};

// One libmpv command at a time, each bounded by its time-out. A command that
// has not answered in time leaves the backend unavailable while libmpv still
// owes its answer (a hung libmpv takes no more commands); a late answer makes
// it available again, since a starved libmpv is slow, not broken.
class WindowsHlsCommandQueue {
public:
    using Action = std::function<Task<void>()>;

    WindowsHlsCommandQueue();

    Task<WindowsHlsCommandRunResult> run(Action action, QString name, bool busyAllowed,
                                         std::chrono::milliseconds timeout);
    // Makes the queue unavailable ("player disposal" unless a command failed
    // first); a command in flight then ends as cancelled.
    void dispose();
    // Called when a timed-out command's late answer makes the queue available again.
    void setOnRevived(std::function<void()> onRevived) { state_->onRevived = std::move(onRevived); }

    bool isAvailable() const { return !state_->unavailable; }
    bool hasCommandInFlight() const { return state_->inFlight.has_value(); }
    // The command in flight, to wait for its end (it never fails).
    std::optional<Task<void>> commandInFlight() const;
    std::optional<QString> unavailableAfter() const { return state_->failedName; }
    // While down for a timed-out command libmpv still owes: the end of that
    // command, after which the queue is available again (it never fails).
    std::optional<Task<void>> lateAnswer() const;

private:
    struct State {
        std::optional<Task<void>> inFlight;  // the action's end, errors swallowed
        quint64 inFlightId = 0;
        quint64 lastId = 0;
        bool unavailable = false;
        int generation = 0;
        std::optional<QString> failedName;
        quint64 timedOutId = 0;       // the command whose late answer revives the queue
        int revivalGeneration = -1;   // the generation that time-out left
        std::optional<Completer<void>> revived{};
        std::function<void()> onRevived{};
    };
    std::shared_ptr<State> state_;
};

}  // namespace quorvinel::player::hls
