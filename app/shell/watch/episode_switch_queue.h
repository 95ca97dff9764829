#pragma once

// Serialises the watch tab's episode switches: one switch runs, the latest
// request that arrived meanwhile waits (a request equal to the waiting one
// is ignored) and the running switch takes it up when its step returns.
// A failing step ends the run and drops the waiting request.

#include "core/async/task.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::watch {

struct EpisodeSwitchRequest {
    int index = -1;
    // An ad break may be shown before the episode starts.
    bool showInterstitial = false;
    // None: the first number the entry's label stands for.
    std::optional<int> episodeNumber;
    friend bool operator==(const EpisodeSwitchRequest&, const EpisodeSwitchRequest&) = default;
};

class EpisodeSwitchQueue {
public:
    struct Steps {
        // No switch was running: the playback is reset and the started step shown.
        std::function<void()> started;
        // A different request now waits.
        std::function<void()> requeued;
        // One switch step.
        std::function<Task<void>(EpisodeSwitchRequest)> run;
        // A step threw; the run ends without the waiting request.
        std::function<void(std::exception_ptr)> failed;
        // The run ended (also after a failure or when the owner went).
        std::function<void()> finished;
        std::function<bool()> isMounted;
    };

    explicit EpisodeSwitchQueue(Steps steps);
    ~EpisodeSwitchQueue();
    EpisodeSwitchQueue(const EpisodeSwitchQueue&) = delete;
    EpisodeSwitchQueue& operator=(const EpisodeSwitchQueue&) = delete;

    // Completes when the run it started (with every request queued behind
    // it) has finished, or at once when it only queued the request.
    Task<void> request(EpisodeSwitchRequest request);

    bool isRunning() const { return running_; }
    const std::optional<EpisodeSwitchRequest>& pending() const { return pending_; }
    void dropPending() { pending_.reset(); }

private:
    Steps steps_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool running_ = false;
    std::optional<EpisodeSwitchRequest> pending_;
};

}  // namespace quorvinel::watch
