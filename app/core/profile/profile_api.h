#pragma once

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

// The signed-in user's own profile settings on the server.
class ProfileApi {
public:
    // "setUserProfileVisibility" over REST with the normalised value. The
    // hash is the given one, else UserSession::requireUserHash. Succeeds on
    // "status" "success"; otherwise fails with the reply's "message", else
    // its "data", else "Ошибка".
    static Task<void> setUserProfileVisibility(QString userHash, qint64 userId, QString value);

    static inline const QString kFailed = QStringLiteral("Ошибка");
};

}  // namespace quorvinel
