#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace standin {

// The accounts' push settings and release subscriptions, kept in memory:
// "listAnimeReleaseSubscriptions" lists a user's subscribed titles (the demo
// account, 1, starts with three: 1001, 1002 and 1003, each with other
// episode labels), "getUserPushQuietHours" / "setUserPushQuietHours" read
// and keep the quiet hours ("enabled" "1"/"0", "start_minute" "1380",
// "end_minute" "480"), and "setAnimeReleaseSubscription" with "enabled" "0"
// takes the title off the list ("1" puts a catalogue title back). Switches
// "error" and "ok" are left to the generic answers.
class NotificationSettingsStandIn {
public:
    NotificationSettingsStandIn();

    void reset();
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

private:
    struct Account {
        std::vector<Json> subscriptions;
        bool quietHours = false;
    };
    Account& account(long long userId);
    static Json subscription(long long postId);

    std::map<long long, Account> accounts_;
};

}  // namespace standin
