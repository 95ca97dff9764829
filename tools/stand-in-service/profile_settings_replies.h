#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <string>

namespace standin {

// The account settings page's writes, kept in memory per user and shown in
// the user's "getUsersListById" record: "setUserShowEmail" ("show_email"
// "1"/"0"), the rank display under "setUserProfileRankMode" or
// "setUserProfileRank" ("setUserProfileRankPeriod" answers "API Method not
// valid", as an older server does), the four decoration keys ("none"
// clears), "setUserProfileVisibility" ("profile_visibility", the demo
// account only) and "changeUserPassword" (the old password must match: the demo
// accounts' own, then the last one set; the new one needs 6 characters).
// Every write needs the user's session hash. Fault switches are left to the
// generic answers.
class ProfileSettingsStandIn {
public:
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);
    // Puts what was stored into a user record of "getUsersListById".
    void applyTo(Json& user) const;

private:
    std::map<long long, Json> stored_;
    std::map<long long, std::string> passwords_;
};

}  // namespace standin
