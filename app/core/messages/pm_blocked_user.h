#pragma once

// One user the signed-in user blocked in personal messages, as the blocked
// users list reads it from the server.

#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct PmBlockedUser {
    qint64 userId = 0;
    QString name;
    std::optional<QString> avatarUrl;
    UserProfile profile;
    // The epoch when the server gave no date.
    QDateTime blockedAt;

    static PmBlockedUser fromJson(const Json& map);
    // A reply's "result": a list, or a map's "items"; anything else is no
    // one. Maps only; users without a positive id are dropped.
    static QList<PmBlockedUser> listFromResult(const Json& result);
};

}  // namespace quorvinel
