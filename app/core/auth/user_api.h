#pragma once

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/user_account.h"

#include <QString>

#include <optional>

namespace quorvinel {

// Reading the signed-in user (and other users by id) from the server.
class UserApi {
public:
    // "getUsersListById" over REST. The hash sent is the current account's
    // for its own id, else one remembered for the id, else the session's
    // (a failure there only leaves it out). Fails with "Пользователь не
    // найден" when the reply holds no user map.
    static Task<UserAccount> getUsersListById(qint64 userId, bool forceProgressRefresh = false);
    // "getUserXfields" over the controller: the user's extra-field text,
    // possibly empty. The reply must say exactly "success".
    static Task<QString> getUserXfields(qint64 userId, QString hash);

    static inline const QString kUserNotFound = QStringLiteral("Пользователь не найден");
    static inline const QString kNoXfieldsRights = QStringLiteral("Недостаточно прав для получения xfields");
    static inline const QString kXfieldsFailed = QStringLiteral("Не удалось получить xfields");
};

// The user map of a reply's "result": the first element of a non-empty list
// (when it is a map), or the map itself; none otherwise.
std::optional<Json> userMapFromResult(const Json& result);

// The current account's trimmed hash when the current account has `userId`; else "".
QString currentHashFor(qint64 userId);

// Sets "hash" and "user_hash" of a user map.
void setUserMapHash(Json& map, const QString& hash);

}  // namespace quorvinel
