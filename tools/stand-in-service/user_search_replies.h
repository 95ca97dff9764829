#pragma once

#include "fixture_replies.h"

#include <optional>

namespace standin {

// "searchUsersByLogin" over the demo accounts and the demo user's friends
// (fixtures/getFriendsList.json): up to "limit" users whose name contains
// "q" in any letter case. A login nobody has is answered with HTTP 400, as
// the server refuses it. The status and the reply body.
struct UserSearchReply {
    int status = 200;
    Json body;
};
std::optional<UserSearchReply> userSearchReplyFor(const Json& request, const QString& fixturesFolder);

}  // namespace standin
