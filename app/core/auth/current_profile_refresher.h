#pragma once

#include "core/async/task.h"
#include "core/users/user_account.h"

#include <QString>

#include <chrono>
#include <map>
#include <optional>

namespace quorvinel {

// The account's texts a person edits and saves.
enum class ProfileText { About, Signature, City };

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

    // A text the server has just taken: the signed-in account `userId`
    // shows it at once, and a server copy read before the save (a load that
    // began earlier, or one that shared such a load's request) does not
    // bring the old text back. It gives way to the server's copy once that
    // carries it, or after kSavedTextHold. Never fails.
    static constexpr std::chrono::minutes kSavedTextHold{2};
    Task<void> keepSavedText(qint64 userId, ProfileText field, QString value);

    static UserAccount merge(const UserAccount& current, const UserAccount& fresh);
    static bool hasChanged(const UserAccount& before, const UserAccount& after);

    bool isRefreshing() const { return inFlight_.has_value(); }
    void resetForTesting();

private:
    static Task<bool> reload(qint64 userId);
    // `merged` with the saved texts the server's copy `fresh` does not carry yet.
    UserAccount withSavedTexts(UserAccount merged, const UserAccount& fresh);

    struct SavedText {
        qint64 userId = 0;
        QString value;
        std::chrono::steady_clock::time_point until;
    };
    std::map<ProfileText, SavedText> savedTexts_;

    std::optional<std::chrono::system_clock::time_point> lastStart_;
    std::optional<Task<bool>> inFlight_;
    qint64 inFlightRevision_ = 0;
    quint64 serial_ = 0;
};

}  // namespace quorvinel
