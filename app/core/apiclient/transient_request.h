#pragma once

// Retries of requests that may safely be sent twice (list loads, a title's
// list status): a failure that names a passing cause gets one more attempt.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/errors.h"

#include <chrono>
#include <exception>

namespace quorvinel {

// Whether another attempt may help: connection failures, time-outs, 5xx
// statuses, empty or non-JSON replies, also once turned into user texts.
bool isTransientRequestError(std::exception_ptr failure);

// Runs `operation` (→ Task<T>) up to `attempts` times; after a transient
// failure of attempt k it waits k × 450 ms. Other failures, and the last
// one, reach the caller.
template <class Op>
auto retryTransientRequest(Op operation, int attempts = 2) -> decltype(operation()) {
    if (attempts < 1) throw MessageException(QStringLiteral("Transient request failed"));
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            co_return co_await operation();
        } catch (...) {
            failure = std::current_exception();
        }
        if (attempt >= attempts || !isTransientRequestError(failure)) std::rethrow_exception(failure);
        co_await clock::delay(std::chrono::milliseconds(450) * attempt);
    }
}

}  // namespace quorvinel
