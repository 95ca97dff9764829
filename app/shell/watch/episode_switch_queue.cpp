#include "shell/watch/episode_switch_queue.h"

namespace quorvinel::watch {

EpisodeSwitchQueue::EpisodeSwitchQueue(Steps steps) : steps_(std::move(steps)) {}

EpisodeSwitchQueue::~EpisodeSwitchQueue() = default;

Task<void> EpisodeSwitchQueue::request(EpisodeSwitchRequest request) {
    if (running_) {
        if (pending_ == request) co_return;
        pending_ = request;
        if (steps_.requeued) steps_.requeued();
        co_return;
    }
    running_ = true;
    pending_.reset();
    if (steps_.started) steps_.started();
    std::weak_ptr<int> alive = alive_;
    const auto mounted = [&] { return !alive.expired() && (!steps_.isMounted || steps_.isMounted()); };
    std::optional<EpisodeSwitchRequest> next = request;
    while (next) {
        const EpisodeSwitchRequest current = *next;
        pending_.reset();
        std::exception_ptr failure;
        try {
            if (steps_.run) co_await steps_.run(current);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired()) co_return;
        if (failure) {
            if (steps_.failed) steps_.failed(failure);
            break;
        }
        if (!mounted()) break;
        next = pending_;
    }
    running_ = false;
    pending_.reset();
    if (steps_.finished) steps_.finished();
}

}  // namespace quorvinel::watch
