#pragma once

// Answers to a friend request and the friendship record every friend
// operation of the server reports.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/messages/friend_settings.h"
#include "core/users/paged_result.h"
#include "core/users/user_profile.h"

#include <QDateTime>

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

// One friend of a friends list.
struct FriendEntry {
    UserProfile user;                      // from "user" (an empty map when absent)
    std::optional<QDateTime> friendsSince;  // "created_at" in unix seconds; none below 1
    qint64 createdBy = 0;

    static FriendEntry fromJson(const Json& map);
    bool operator==(const FriendEntry&) const = default;
};

// The reply of "getFriendsCounters"; each 0 when absent or not numeric.
struct FriendsCounters {
    qint64 friendsTotal = 0;
    qint64 incomingRequests = 0;
    qint64 outgoingRequests = 0;

    static FriendsCounters fromJson(const Json& map);
    bool operator==(const FriendsCounters&) const = default;
};

// One friend request, received or sent.
struct FriendRequest {
    qint64 id = 0;
    QString direction = QStringLiteral("incoming");  // as the server says; "incoming" when absent
    std::optional<QDateTime> createdAt;              // none when absent or below 1
    UserProfile user;
    QString status = QStringLiteral("pending");
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> respondedAt;

    static FriendRequest fromJson(const Json& map);
    bool isIncoming() const { return direction == u"incoming"; }
    bool isOutgoing() const { return direction == u"outgoing"; }
    bool operator==(const FriendRequest&) const = default;
};

// The first page of requests of both directions, with the totals of each.
struct FriendRequestsPage {
    PagedResult<FriendRequest> page;
    qint64 incomingTotal = 0;
    qint64 outgoingTotal = 0;

    // From the whole reply.
    static FriendRequestsPage fromReply(const Json& reply);
};

// A user the service suggests as a friend.
struct FriendSuggestion {
    UserProfile user;
    qint64 mutualCount = 0;

    static FriendSuggestion fromJson(const Json& map);
    bool operator==(const FriendSuggestion&) const = default;
};

struct FriendsApi {
    // "target_user_id" is sent only when positive.
    static Task<PagedResult<FriendEntry>> getFriendsList(int limit, qint64 userId, int start = 0,
                                                         std::optional<qint64> targetUserId = std::nullopt);
    static Task<FriendsCounters> getFriendsCounters(qint64 userId);

    // The friendship between `userId` and `peerId`; fails with the reply's
    // message or "Не удалось получить статус дружбы".
    static Task<FriendshipState> getFriendState(qint64 peerId, qint64 userId);
    // "request_id" and "peer_id" are sent only when positive.
    static Task<FriendshipState> acceptFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId);
    static Task<FriendshipState> rejectFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId);
    // "peer_id" is always sent, 0 included.
    static Task<FriendshipState> sendFriendRequest(qint64 peerId, qint64 userId);
    static Task<FriendshipState> cancelFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId);
    static Task<FriendshipState> removeFriend(qint64 peerId, qint64 userId);

    static Task<PagedResult<FriendEntry>> getMutualFriends(int limit, qint64 peerId, qint64 userId);

    // Both directions at once: mode "all", the first 100.
    static Task<FriendRequestsPage> getFriendRequests(qint64 userId);
    static Task<PagedResult<FriendSuggestion>> getFriendSuggestions(qint64 userId);
    static Task<FriendSettings> getFriendSettings(qint64 userId);
    // Sends all eight fields; answers the record the server kept.
    static Task<FriendSettings> setFriendSettings(FriendSettings settings, qint64 userId);
};

}  // namespace quorvinel
