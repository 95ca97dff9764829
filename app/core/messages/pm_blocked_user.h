#pragma once

// One user the signed-in user blocked in personal messages, as the blocked
// users list reads it from the server.

#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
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
};

}  // namespace quorvinel
