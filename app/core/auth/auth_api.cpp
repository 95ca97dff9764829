#include "core/auth/auth_api.h"

#include "core/apiclient/api_client.h"
#include "core/auth/sign_in_device.h"
#include "core/auth/user_api.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/users/user_profile.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <exception>

namespace quorvinel {
namespace {

// The text of a scalar reply value, trimmed; a map or a list is no token.
QString scalarText(const Json& value) {
    if (value.is_object() || value.is_array()) return {};
    return readJsonString(value);
}

bool isBlankField(const Json& map, const char* key) { return readJsonString(jsonValueAt(map, key)).isEmpty(); }

// Fills a blank "xfields" from the server; a failure leaves it blank.
Task<void> fillXfieldsQuietly(Json* map, qint64 userId, QString hash) {
    if (!isBlankField(*map, "xfields")) co_return;
    try {
        (*map)["xfields"] = toJson(co_await UserApi::getUserXfields(userId, hash));
    } catch (...) {
    }
}

UserAccount accountOf(Json map) {
    normalizeUserJson(map);
    return UserAccount::fromJson(map);
}

// Whether a looked-up user is the one the identifier names.
bool namesUser(const Json& map, const QString& identifier) {
    const QString wanted = identifier.toLower();
    for (const char* key : {"name", "user_name", "login", "email"}) {
        const QString value = readJsonString(jsonValueAt(map, key));
        if (!value.isEmpty() && value.toLower() == wanted) return true;
    }
    return false;
}

Json textMap(const Json& value) {
    Json result = Json::object();
    if (!value.is_object()) return result;
    for (auto it = value.begin(); it != value.end(); ++it) result[it.key()] = it.value();
    return result;
}

}  // namespace

Task<UserAccount> AuthApi::externalAuth(QString login, QString password) {
    const SignInDevice device = co_await SignInDevice::current();
    Json request = Json::object();
    request["method"] = "externalAuth";
    request["login"] = toJson(login);
    request["password"] = toJson(password);
    request["platform"] = toJson(device.platform);
    request["device_type"] = toJson(device.deviceType);
    request["device_name"] = toJson(device.deviceName);
    const Json reply = co_await ApiClient::requestRest(std::move(request));

    const QString hash = scalarText(firstPresentValue(reply, {"session_token", "user_hash", "result"}));
    if (hash.isEmpty()) throw MessageException(kNoSessionToken);

    const Json& user = jsonValueAt(reply, "user");
    if (user.is_object()) {
        Json copy = user;
        setUserMapHash(copy, hash);
        const qint64 id = parseIntOrZero(jsonValueAt(copy, "user_id"));
        if (id > 0) {
            UserSession::instance().rememberUserHash(id, hash);
            co_await fillXfieldsQuietly(&copy, id, hash);
        }
        co_return accountOf(std::move(copy));
    }

    const Json& session = jsonValueAt(reply, "session");
    const qint64 sessionUserId = session.is_object() ? parseIntOrZero(jsonValueAt(session, "user_id")) : 0;
    if (sessionUserId > 0) {
        UserSession::instance().rememberUserHash(sessionUserId, hash);
        Json lookup = Json::object();
        lookup["method"] = "getUsersListById";
        lookup["user_id"] = sessionUserId;
        lookup["user_hash"] = toJson(hash);
        const Json byId = co_await ApiClient::requestRest(std::move(lookup));
        if (std::optional<Json> map = userMapFromResult(jsonValueAt(byId, "result"))) {
            setUserMapHash(*map, hash);
            co_await fillXfieldsQuietly(&*map, sessionUserId, hash);
            co_return accountOf(std::move(*map));
        }
    }
    co_return co_await findUserByLogin(login, hash);
}

Task<UserAccount> AuthApi::findUserByLogin(QString identifier, QString hash) {
    const QString trimmed = trimmedText(identifier);
    if (trimmed.isEmpty()) throw MessageException(kUnexpectedUserFormat);

    struct Lookup {
        const char* method;
        const char* key;
    };
    const Lookup byEmail{"getUsersListByEmail", "email"};
    const Lookup byName{"getUsersListByName", "user_name"};
    const bool emailFirst = trimmed.contains(QLatin1Char('@'));
    const Lookup order[2] = {emailFirst ? byEmail : byName, emailFirst ? byName : byEmail};

    std::optional<Json> user;
    std::exception_ptr lastFailure;
    for (const Lookup& lookup : order) {
        Json request = Json::object();
        request["method"] = lookup.method;
        request[lookup.key] = toJson(trimmed);
        try {
            const Json reply = co_await ApiClient::requestRest(std::move(request));
            std::optional<Json> found = userMapFromResult(jsonValueAt(reply, "result"));
            // A lookup that answers with somebody else must not bind the
            // new session to that account.
            if (found && namesUser(*found, trimmed)) {
                user = std::move(found);
                break;
            }
        } catch (...) {
            lastFailure = std::current_exception();
        }
    }
    if (!user) {
        if (lastFailure) throw MessageException(stripExceptionPrefix(lastFailure));
        throw MessageException(kUnexpectedUserFormat);
    }

    const QString givenHash = trimmedText(hash);
    if (!givenHash.isEmpty()) setUserMapHash(*user, givenHash);
    const qint64 id = parseIntOrZero(jsonValueAt(*user, "user_id"));
    if (isBlankField(*user, "xfields") && id > 0) {
        const QString useHash = givenHash.isEmpty() ? currentHashFor(id) : givenHash;
        if (!useHash.isEmpty()) (*user)["xfields"] = toJson(co_await UserApi::getUserXfields(id, useHash));
    }
    co_return accountOf(std::move(*user));
}

Task<Json> AuthApi::requestEmailCode(QString email, QString purpose, QString identifier, QString login) {
    Json request = Json::object();
    request["method"] = "requestEmailAuthCode";
    request["purpose"] = toJson(purpose);
    const auto putIfNotBlank = [&request](const char* key, const QString& value) {
        const QString trimmed = trimmedText(value);
        if (!trimmed.isEmpty()) request[key] = toJson(trimmed);
    };
    putIfNotBlank("email", email);
    putIfNotBlank("login", login);
    putIfNotBlank("identifier", identifier);
    const Json reply = co_await ApiClient::requestRest(std::move(request));

    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) co_return textMap(result);
    const Json& status = jsonValueAt(reply, "status");
    const Json& message = jsonValueAt(reply, "message");
    Json answer = Json::object();
    answer["status"] = status.is_null() ? std::string("success") : jsonTextForm(status).toStdString();
    answer["message"] = message.is_null() ? kCodeSent.toStdString() : jsonTextForm(message).toStdString();
    co_return answer;
}

Task<Json> AuthApi::requestRegisterCode(QString email, QString login) {
    co_return co_await requestEmailCode(trimmedText(email), QStringLiteral("register"), QString(), trimmedText(login));
}

Task<Json> AuthApi::requestPasswordResetCode(QString identifier) {
    const QString trimmed = trimmedText(identifier);
    if (trimmed.isEmpty()) throw MessageException(kNeedIdentifier);
    const QString email = trimmed.contains(QLatin1Char('@')) ? trimmed : QString();
    const Json codeResult = co_await requestEmailCode(email, QStringLiteral("reset"), trimmed);
    Json answer = Json::object();
    answer["success"] = true;
    answer["status"] = "success";
    answer["message"] = kCodeSent.toStdString();
    answer["identifier"] = toJson(trimmed);
    for (auto it = codeResult.begin(); it != codeResult.end(); ++it) answer[it.key()] = it.value();
    co_return answer;
}

Task<Json> AuthApi::resetPasswordWithCode(QString code, QString identifier, QString newPassword) {
    const QString trimmed = trimmedText(identifier);
    if (trimmed.isEmpty()) throw MessageException(kNeedIdentifier);
    Json request = Json::object();
    request["method"] = "resetPasswordWithCode";
    request[trimmed.contains(QLatin1Char('@')) ? "email" : "identifier"] = toJson(trimmed);
    request["code"] = toJson(trimmedText(code));
    request["new_password"] = toJson(newPassword);
    const Json reply = co_await ApiClient::requestRest(std::move(request));

    const Json& status = jsonValueAt(reply, "status");
    const Json& message = jsonValueAt(reply, "message");
    Json answer = Json::object();
    answer["success"] = true;
    answer["status"] = status.is_null() ? std::string("success") : jsonTextForm(status).toStdString();
    answer["message"] = message.is_null() ? kPasswordChanged.toStdString() : jsonTextForm(message).toStdString();
    answer["identifier"] = toJson(trimmed);
    co_return answer;
}

Task<void> AuthApi::registerWithCode(QString code, QString email, QString login, QString password) {
    Json request = Json::object();
    request["method"] = "externalRegisterWithCode";
    request["login"] = toJson(trimmedText(login));
    request["email"] = toJson(trimmedText(email));
    request["password"] = toJson(password);
    request["code"] = toJson(trimmedText(code));
    co_await ApiClient::requestRest(std::move(request));
}

Task<Json> AuthApi::checkLoginAvailability(QString login, qint64 ignoreUserId) {
    const QString trimmed = trimmedText(login);
    if (trimmed.isEmpty()) throw MessageException(kNeedLogin);
    Json request = Json::object();
    request["method"] = "checkLoginAvailability";
    request["login"] = toJson(trimmed);
    if (ignoreUserId > 0) request["ignore_user_id"] = ignoreUserId;
    const Json reply = co_await ApiClient::requestRest(std::move(request));

    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) co_return result;
    const QString message = readJsonString(jsonValueAt(reply, "message"));
    Json answer = Json::object();
    answer["available"] = false;
    answer["message"] = (message.isEmpty() ? kLoginCheckFailed : message).toStdString();
    co_return answer;
}

}  // namespace quorvinel
