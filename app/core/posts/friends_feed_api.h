#pragma once

// The friends' side of the users' feed: the feed pages and the friend
// counters the server gives, and which friends' posts the signed-in user has
// already opened (kept on this device per user).

#include "core/async/task.h"
#include "core/json.h"
#include "core/messages/friends_api.h"
#include "core/users/paged_result.h"
#include "core/posts/user_post.h"

#include <QHash>
#include <QString>

namespace quorvinel {

struct FriendsFeedQuery {
    QString searchQuery;
    qint64 peerId = 0;
    QString filterCode = QStringLiteral("all");
    QString hashtag;
    bool siteScope = false;
};

struct FriendsFeedApi {
    // "peer_id", "hashtag" and "query" are sent only when given.
    static Task<PagedResult<UserPost>> getFriendsFeed(qint64 limit, qint64 start, qint64 userId,
                                                      FriendsFeedQuery query = {});
};

// Friend id to the creation time (Unix seconds) of that friend's newest
// post already opened, under "friend_story_seen_v1_" and the user id.
struct FriendStorySeenStore {
    using SeenMap = QHash<qint64, qint64>;
    static QString keyFor(qint64 userId);
    // An absent, empty or unreadable value gives an empty map.
    static Task<SeenMap> load(qint64 userId);
    // Stores `seconds` only when it is newer than what is kept; the map.
    static Task<SeenMap> markSeen(qint64 friendId, qint64 seconds, qint64 userId);
};

}  // namespace quorvinel
