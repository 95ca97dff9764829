#pragma once

// Runs asynchronous tasks strictly one after another, in the order they were
// handed in; each caller gets the outcome of its own task.
//
//     SerialTaskQueue queue;
//     Task<int> a = queue.run([] { return compute(); });   // starts on a later turn
//     Task<void> b = queue.run([]() -> Task<void> { co_await tidy(); });
//
// The order lives in a chain of tails: each step waits for the one before,
// then starts its task. A step itself never fails, so a failing task reaches
// only its own caller and never stops the tasks queued after it.

#include "core/async/async.h"
#include "core/async/task.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace quorvinel {

class SerialTaskQueue {
public:
    // Returns at once. The task starts only after run() has returned and
    // after the task handed in before it has finished.
    template <class F>
    auto run(F&& fn) -> std::invoke_result_t<std::decay_t<F>&> {
        using TaskT = std::invoke_result_t<std::decay_t<F>&>;
        using T = typename TaskT::value_type;
        Completer<T> completer;
        const bool idle = tail_.isReady();
        tail_ = step<T>(tail_, idle, completer, std::function<TaskT()>(std::forward<F>(fn)));
        return completer.task();
    }

    // Whether every task handed in so far has finished.
    bool isIdle() const { return tail_.isReady(); }

private:
    template <class T>
    static Task<void> step(Task<void> previous, bool idle, Completer<T> completer, std::function<Task<T>()> fn) {
        co_await previous;  // a step never fails
        // A queue that was idle still starts the task on a later turn, never
        // inside run().
        if (idle) co_await async::yieldToLoop();
        try {
            if constexpr (std::is_void_v<T>) {
                co_await fn();
                completer.complete();
            } else {
                completer.complete(co_await fn());
            }
        } catch (...) {
            completer.completeError(std::current_exception());
        }
    }

    Task<void> tail_ = Task<void>::ready();
};

}  // namespace quorvinel
