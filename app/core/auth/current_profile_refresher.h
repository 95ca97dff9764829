#pragma once

#include "core/async/task.h"
#include "core/users/user_account.h"

#include <chrono>
#include <optional>

namespace quorvinel {

// Keeps the signed-in account in step with the server. Callers ask at
// moments the account may have changed; refreshes are rate-limited, share
// the reload in flight, and save the merged account only when it changed.
// A reload whose session changed meanwhile (a sign-out, another sign-in)
// saves nothing. UI thread only; one per process.
class CurrentProfileRefresher {
public:
    static constexpr std::chrono::seconds kDefaultInterval{20};

    static CurrentProfileRefresher& instance();
    CurrentProfileRefresher() = default;
    CurrentProfileRefresher(const CurrentProfileRefresher&) = delete;
    CurrentProfileRefresher& operator=(const CurrentProfileRefresher&) = delete;

    // True when the stored account changed. Never fails.
    Task<bool> refresh(std::chrono::milliseconds minInterval = kDefaultInterval, bool force = false);

    static UserAccount merge(const UserAccount& current, const UserAccount& fresh);
    static bool hasChanged(const UserAccount& before, const UserAccount& after);

    bool isRefreshing() const { return inFlight_.has_value(); }
    void resetForTesting();

private:
    static Task<bool> reload(qint64 userId);

    std::optional<std::chrono::system_clock::time_point> lastStart_;
    std::optional<Task<bool>> inFlight_;
    quint64 serial_ = 0;
};

}  // namespace quorvinel
