#include "core/net/request_deadline.h"

#include <algorithm>

namespace quorvinel {

using namespace std::chrono_literals;

std::optional<RequestDeadline> currentRequestDeadline() {
    if (const RequestDeadline* deadline = Zone::lookup(kRequestDeadlineKey)) return *deadline;
    return std::nullopt;
}

std::optional<std::chrono::microseconds> remainingRequestTime() {
    const std::optional<RequestDeadline> deadline = currentRequestDeadline();
    if (!deadline) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*deadline - clock::steadyNow());
    return std::max(left, std::chrono::microseconds(0));
}

void ensureRequestDeadlineNotPassed() {
    const std::optional<std::chrono::microseconds> remaining = remainingRequestTime();
    if (remaining && *remaining <= 0us) throw TimeoutException(QString::fromLatin1(kRequestDeadlineExceeded));
}

std::chrono::milliseconds apiCallTimeout(std::chrono::milliseconds limit) {
    const std::optional<std::chrono::microseconds> remaining = remainingRequestTime();
    if (!remaining) return limit;
    if (*remaining <= 100ms) throw TimeoutException(QString::fromLatin1(kRequestDeadlineExceeded));
    return std::min(limit, std::chrono::floor<std::chrono::milliseconds>(*remaining - 100ms));
}

}  // namespace quorvinel
