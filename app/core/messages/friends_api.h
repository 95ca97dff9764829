#pragma once

// Answers to a friend request and the friendship record every friend
// operation of the server reports.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct FriendshipState {
    QString status = QStringLiteral("none");
    bool isFriend = false;
    bool canSendRequest = false;
    qint64 incomingRequestId = 0;
    qint64 outgoingRequestId = 0;

    // The "result" map of a friend reply; never fails.
    static FriendshipState fromJson(const Json& result);
    bool operator==(const FriendshipState&) const = default;
};

struct FriendsApi {
    // "request_id" and "peer_id" are sent only when positive.
    static Task<FriendshipState> acceptFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId);
    static Task<FriendshipState> rejectFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId);
};

}  // namespace quorvinel
