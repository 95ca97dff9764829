#pragma once

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/user_account.h"

#include <QString>

namespace quorvinel {

// The server's account methods for signing in, registering and resetting a
// password. Transport failures pass through; this class's own failures are
// MessageExceptions whose message the sign-in screen shows.
class AuthApi {
public:
    // "externalAuth" over REST: the signed-in account carrying the new
    // session hash, from the reply's "user" map, its "session" user id, or a
    // lookup of the login.
    static Task<UserAccount> externalAuth(QString login, QString password);
    // The user whose e-mail or name is `identifier` (e-mail first when it
    // holds "@"), given the session hash `hash`. A found user whose name and
    // e-mail both differ from the identifier is no match.
    static Task<UserAccount> findUserByLogin(QString identifier, QString hash);
    // "requestEmailAuthCode": the reply's "result" map, else its status and message.
    static Task<Json> requestEmailCode(QString email, QString purpose, QString identifier = {}, QString login = {});
    // A "register" code for the e-mail and login, both trimmed.
    static Task<Json> requestRegisterCode(QString email, QString login);
    static Task<Json> requestPasswordResetCode(QString identifier);
    static Task<Json> resetPasswordWithCode(QString code, QString identifier, QString newPassword);
    static Task<void> registerWithCode(QString code, QString email, QString login, QString password);
    // "checkLoginAvailability": the reply's "result" map, else
    // {"available": false, "message": …}.
    static Task<Json> checkLoginAvailability(QString login, qint64 ignoreUserId = 0);

    static inline const QString kNoSessionToken =
        QStringLiteral("Не удалось получить токен сессии (externalAuth result пустой)");
    static inline const QString kUnexpectedUserFormat = QStringLiteral("Неожиданный формат данных пользователя");
    static inline const QString kNeedIdentifier = QStringLiteral("Укажи логин или e-mail");
    static inline const QString kNeedLogin = QStringLiteral("Введите логин");
    static inline const QString kLoginCheckFailed = QStringLiteral("Не удалось проверить логин");
    static inline const QString kCodeSent = QStringLiteral("Код отправлен");
    static inline const QString kPasswordChanged = QStringLiteral("Пароль изменён");
};

}  // namespace quorvinel
