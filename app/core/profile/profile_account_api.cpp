// The account requests of the own profile: signing out of the session, the
// login history and change, and the avatar upload.

#include "core/profile/profile_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/profile/profile_json_readers.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

namespace {

[[noreturn]] void failAccountCall(const Json& reply, const QString& fallback) {
    const QString message = readJsonString(jsonValueAt(reply, "message"));
    throw MessageException(message.isEmpty() ? fallback : message);
}

}  // namespace

Task<void> ProfileApi::logoutCurrentSession() {
    UserSession& session = UserSession::instance();
    const qint64 userId = session.currentUserId();
    const QString hash = session.current() ? session.current()->userHash.value_or(QString()).trimmed() : QString();
    if (userId > 0 && !hash.isEmpty()) {
        Json request = Json::object();
        request["method"] = "logoutCurrentSession";
        request["user_id"] = userId;
        request["user_hash"] = hash.toStdString();
        try {
            co_await ApiClient::requestRest(std::move(request));
        } catch (...) {
            // The local sign-out never depends on the server's answer.
        }
    }
    co_await UserSession::instance().logout();
}

Task<Json> ProfileApi::getUserLoginHistory(qint64 targetUserId, qint64 viewerUserId) {
    const QString hash = co_await UserSession::instance().requireUserHash(viewerUserId);
    Json request = Json::object();
    request["method"] = "getUserLoginHistory";
    request["user_id"] = QString::number(viewerUserId).toStdString();
    request["user_hash"] = hash.toStdString();
    request["target_user_id"] = QString::number(targetUserId).toStdString();
    request["limit"] = "100";
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (!isSuccessStatus(reply)) failAccountCall(reply, QStringLiteral("Не удалось получить историю смены логина"));
    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) co_return asJsonMap(result);
    co_return Json{{"items", Json::array()}};
}

Task<Json> ProfileApi::changeUserLogin(QString newLogin, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json request = Json::object();
    request["method"] = "changeUserLogin";
    request["user_id"] = QString::number(userId).toStdString();
    request["user_hash"] = hash.toStdString();
    request["new_login"] = newLogin.trimmed().toStdString();
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (!isSuccessStatus(reply)) failAccountCall(reply, QStringLiteral("Не удалось изменить логин"));
    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) co_return asJsonMap(result);
    QString message = readJsonString(jsonValueAt(reply, "message"));
    if (message.isEmpty()) message = QStringLiteral("Логин изменён");
    co_return Json{{"message", message.toStdString()}};
}

Task<void> ProfileApi::setUserAvatar(QString fileName, QString base64, QString userHash, qint64 userId) {
    Json request = Json::object();
    request["method"] = "setUserAvatar";
    request["user_id"] = QString::number(userId).toStdString();
    request["user_hash"] = userHash.toStdString();
    request["avatar_base64"] = base64.toStdString();
    request["avatar_filename"] = fileName.trimmed().toStdString();
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    const QString statusText = status.is_null() ? QString() : jsonTextForm(status);
    if (!statusText.isEmpty() && statusText != QLatin1String("success"))
        failAccountCall(reply, QStringLiteral("Не удалось сохранить аватар"));
}

}  // namespace quorvinel
