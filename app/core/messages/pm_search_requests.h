#pragma once

// Searching the messages of one personal conversation or one group chat,
// and users by their login.

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/user_profile.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct PmSearchResult {
    qint64 id = 0;
    QString userName;
    QString text;
};

// "searchPmMessages" with "peer_id", "query" and "limit": the result rows
// ("id", "user_name", "text"); fails with the reply's "message", or
// "Не удалось найти".
Task<QList<PmSearchResult>> searchPmMessages(qint64 userId, qint64 peerId, QString query, int limit);

// The hits of a message search as the server sends them ("id",
// "user_name", "text", ...): "result", its "items" or "list", in reply
// order; fails with the reply's "message" or "Не удалось найти".
struct MessageSearchApi {
    // "evening_redis_media" "1" goes right after "method", so the evening
    // chat's messages are searched too.
    static Task<QList<Json>> searchGroupChatMessages(qint64 chatId, QString query, qint64 userId);
    static Task<QList<Json>> searchPmMessages(qint64 peerId, QString query, qint64 userId);
    // REST "searchUsersByLogin" (limit 20); a failure other than HTTP 400
    // asks "getUsersListByName" instead. A 400 of either means nobody.
    static Task<QList<UserProfile>> searchUsersByLogin(QString query);
    static constexpr int kMessageLimit = 60;
    static constexpr int kUserLimit = 20;
};

// A found user's map: its pictures normalised, then the profile.
UserProfile searchedUserProfile(Json map);

}  // namespace quorvinel
