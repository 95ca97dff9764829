#include "core/auth/user_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/users/user_profile.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

std::optional<Json> userMapFromResult(const Json& result) {
    if (result.is_array()) {
        if (!result.empty() && result.front().is_object()) return result.front();
        return std::nullopt;
    }
    if (result.is_object()) return result;
    return std::nullopt;
}

QString currentHashFor(qint64 userId) {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account || account->id != userId) return {};
    return trimmedText(account->userHash.value_or(QString()));
}

void setUserMapHash(Json& map, const QString& hash) {
    map["hash"] = toJson(hash);
    map["user_hash"] = toJson(hash);
}

Task<UserAccount> UserApi::getUsersListById(qint64 userId, bool forceProgressRefresh) {
    UserSession& session = UserSession::instance();
    const bool isCurrent = session.current() && session.current()->id == userId;
    QString hash = currentHashFor(userId);
    if (hash.isEmpty()) hash = trimmedText(session.rememberedUserHash(userId).value_or(QString()));
    if (hash.isEmpty() && isCurrent) {
        try {
            hash = trimmedText(co_await session.requireUserHash(userId));
        } catch (...) {
            hash.clear();
        }
    }

    Json request = Json::object();
    request["method"] = "getUsersListById";
    request["user_id"] = userId;
    if (!hash.isEmpty()) request["user_hash"] = toJson(hash);
    if (forceProgressRefresh && !hash.isEmpty()) request["force_progress_refresh"] = "1";

    const Json reply = co_await ApiClient::requestRest(std::move(request));
    std::optional<Json> user = userMapFromResult(jsonValueAt(reply, "result"));
    if (!user) throw MessageException(kUserNotFound);

    if (readJsonString(jsonValueAt(*user, "xfields")).isEmpty()) {
        const QString ownHash = currentHashFor(userId);
        if (!ownHash.isEmpty()) (*user)["xfields"] = toJson(co_await getUserXfields(userId, ownHash));
    }
    normalizeUserJson(*user);
    co_return UserAccount::fromJson(*user);
}

Task<QString> UserApi::getUserXfields(qint64 userId, QString hash) {
    if (userId <= 0) co_return QString();
    QString useHash = trimmedText(hash);
    if (useHash.isEmpty()) useHash = currentHashFor(userId);
    if (useHash.isEmpty()) throw MessageException(kNoXfieldsRights);

    Json request = Json::object();
    request["method"] = "getUserXfields";
    request["user_id"] = QString::number(userId).toStdString();
    request["user_hash"] = toJson(useHash);
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);

    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || jsonToQString(status) != QLatin1String("success")) {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(message.isEmpty() ? kXfieldsFailed : message);
    }
    const auto textIfNotBlank = [](const Json& value) -> std::optional<QString> {
        if (readJsonString(value).isEmpty()) return std::nullopt;
        return jsonTextForm(value);
    };
    if (auto top = textIfNotBlank(jsonValueAt(reply, "xfields"))) co_return *top;
    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) {
        if (auto inner = textIfNotBlank(jsonValueAt(result, "xfields"))) co_return *inner;
    }
    if (result.is_string()) {
        if (auto text = textIfNotBlank(result)) co_return *text;
    }
    co_return QString();
}

}  // namespace quorvinel
