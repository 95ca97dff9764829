#pragma once

// The one chain for every read-change-save of the download keys (registry,
// offline progress, playlists, stored title records): each write starts after
// the previous one has ended, so overlapping writers never save over each
// other's changes. Readers do not queue.
//
// A write running on the chain must call the inner (unchained) forms of the
// store's writers: a chained call from inside a step would wait on itself.

#include "core/async/task.h"

#include <functional>
#include <optional>
#include <utility>

namespace quorvinel {

namespace detail {
// The step the next write waits for; swaps in `next` and returns the old one.
Task<void> exchangeRegistryChainTail(Task<void> next);

template <class T>
Task<T> runRegistryStep(Task<void> previous, std::function<Task<T>()> write, Completer<void> ended) {
    try {
        co_await previous;
    } catch (...) {
        // The chain goes on after any failure; the failed writer saw it.
    }
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await write();
        } catch (...) {
            error = std::current_exception();
        }
        ended.complete();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await write());
        } catch (...) {
            error = std::current_exception();
        }
        ended.complete();
        if (error) std::rethrow_exception(error);
        co_return std::move(*value);
    }
}
}  // namespace detail

// Runs `write` after every earlier registry write has ended; gives the
// write's own result or failure.
template <class T>
Task<T> serializeRegistryWrite(std::function<Task<T>()> write) {
    Completer<void> ended;
    Task<void> previous = detail::exchangeRegistryChainTail(ended.task());
    return detail::runRegistryStep<T>(std::move(previous), std::move(write), std::move(ended));
}

template <class F>
auto serializeRegistryWrite(F write) -> std::invoke_result_t<F&> {
    using R = typename std::invoke_result_t<F&>::value_type;
    return serializeRegistryWrite<R>(std::function<Task<R>()>(std::move(write)));
}

// Completes once every write queued so far has ended.
Task<void> whenRegistryWritesIdle();

}  // namespace quorvinel
