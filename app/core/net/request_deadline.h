#pragma once

// The overall deadline of one server request. While the failover runs a
// request with a deadline, the deadline is an ambient zone value: the action
// and everything it starts, directly or through tasks and timers, read it
// here. A request started inside another one sees the outer deadline, and
// the earlier of the two wins.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

using RequestDeadline = std::chrono::steady_clock::time_point;

inline const ZoneKey<RequestDeadline> kRequestDeadlineKey{"requestDeadline"};

// The message of every failure caused by the overall deadline.
inline constexpr const char* kRequestDeadlineExceeded = "Overall API request deadline exceeded";

// The ambient deadline, none outside a request that has one.
std::optional<RequestDeadline> currentRequestDeadline();

// Deadline minus now, never below zero; none without a deadline.
std::optional<std::chrono::microseconds> remainingRequestTime();

// Fails with TimeoutException "Overall API request deadline exceeded" when a
// deadline exists and no time is left.
void ensureRequestDeadlineNotPassed();

// The time limit for one call inside the request: `limit` itself without a
// deadline; with R left, the smaller of `limit` and R − 100 ms, and a
// TimeoutException "Overall API request deadline exceeded" when R is 100 ms
// or less (not enough to get an answer back in).
std::chrono::milliseconds apiCallTimeout(std::chrono::milliseconds limit);

namespace detail {
// Marks a task's late outcome as seen, so a failure nobody waits for any
// more is not reported as uncaught.
template <class T>
void observeQuietly(Task<T> task) {
    launch([task]() -> Task<void> {
        try {
            co_await task;
        } catch (...) {
        }
    });
}
}  // namespace detail

// Without a deadline, the task's own outcome. With one, the task limited to
// apiCallTimeout of the time left, failing on expiry with TimeoutException
// "<label> timed out". The task itself goes on.
template <class T>
Task<T> withTimeoutNamed(QString label, Task<T> task) {
    const std::optional<std::chrono::microseconds> remaining = remainingRequestTime();
    if (!remaining) co_return co_await std::move(task);
    std::chrono::milliseconds limit{0};
    try {
        limit = apiCallTimeout(std::chrono::ceil<std::chrono::milliseconds>(*remaining));
    } catch (...) {
        detail::observeQuietly(task);
        throw;
    }
    co_return co_await clock::withTimeout(std::move(task), limit, label + QStringLiteral(" timed out"));
}

}  // namespace quorvinel
