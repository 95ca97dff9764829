#pragma once

// What the friend requests and friend users pages reach beyond themselves:
// the server's friend calls, the profile and the conversations refreshes,
// and the pages they open. The real ones unless a test gives its own.

#include "core/async/task.h"
#include "core/messages/friends_api.h"

#include <QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct FriendPagesApi {
    std::function<Task<FriendRequestsPage>(qint64 userId)> getFriendRequests;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 requestId, qint64 userId)> acceptFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 requestId, qint64 userId)> rejectFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 requestId, qint64 userId)> cancelFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> sendFriendRequest;
    std::function<Task<PagedResult<FriendSuggestion>>(qint64 userId)> getFriendSuggestions;
    std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 peerId, qint64 userId)> getMutualFriends;
    std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 userId, int start, std::optional<qint64> target)>
        getFriendsList;
    std::function<Task<void>()> refreshDecorCatalog;
    std::function<Task<void>()> refreshDialogs;
    // The user's public profile page, from outside the conversations.
    std::function<void(QQuickItem* view, qint64 userId)> openPublicProfile;

    static FriendPagesApi server();
    // The server's, or a test's with its unset members taken from the server's.
    static const FriendPagesApi& current();
    static void setForTesting(std::optional<FriendPagesApi> api);
};

// What both friend pages fetch besides their list: the decorations (then
// `decorationsArrived`, also after a failure: the rows show without them)
// and the dialogs of the rail. Failures are left alone.
void refreshFriendPageExtras(std::function<void()> decorationsArrived);

}  // namespace quorvinel
