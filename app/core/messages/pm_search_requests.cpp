#include "core/messages/pm_search_requests.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/api_exception.h"
#include "core/messages/messages_api.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/json_value_readers.h"

#include <string>

namespace quorvinel {
namespace {

QString textAt(const Json& row, std::string_view key) {
    const Json& value = jsonValueAt(row, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

Task<QList<Json>> messageHits(Json map) {
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось найти"));
    co_return conversationRowsOf(result);
}

bool isHttp400(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.statusCode() == 400;
    } catch (const HttpStatusException& e) {
        return e.statusCode() == 400;
    } catch (...) {
        return false;
    }
}

QList<UserProfile> usersOf(const Json& list) {
    QList<UserProfile> users;
    for (const Json& item : list) {
        if (item.is_object()) users << searchedUserProfile(item);
    }
    return users;
}

}  // namespace

Task<QList<PmSearchResult>> searchPmMessages(qint64 userId, qint64 peerId, QString query, int limit) {
    Json map = co_await messagesRequestMap("searchPmMessages", userId);
    map["peer_id"] = std::to_string(peerId);
    map["query"] = query.toStdString();
    map["limit"] = std::to_string(limit);
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось найти"));
    QList<PmSearchResult> rows;
    for (const Json& row : conversationRowsOf(result)) {
        rows << PmSearchResult{parseIntOr(jsonValueAt(row, "id"), 0), textAt(row, "user_name"), textAt(row, "text")};
    }
    co_return rows;
}

UserProfile searchedUserProfile(Json map) {
    for (const char* key : {"foto", "avatar", "photo"}) {
        if (!map.contains(key)) continue;
        map[key] = normalizeMediaUrl(map[key]).toStdString();
    }
    normalizeUserJson(map);
    return UserProfile::fromJson(map);
}

Task<QList<Json>> MessageSearchApi::searchGroupChatMessages(qint64 chatId, QString query, qint64 userId) {
    const Json base = co_await messagesRequestMap("searchGroupChatMessages", userId);
    Json map = Json::object();
    map["method"] = "searchGroupChatMessages";
    map["evening_redis_media"] = "1";
    map["user_id"] = base["user_id"];
    map["user_hash"] = base["user_hash"];
    map["chat_id"] = std::to_string(chatId);
    map["query"] = query.toStdString();
    map["limit"] = std::to_string(kMessageLimit);
    co_return co_await messageHits(std::move(map));
}

Task<QList<Json>> MessageSearchApi::searchPmMessages(qint64 peerId, QString query, qint64 userId) {
    Json map = co_await messagesRequestMap("searchPmMessages", userId);
    map["peer_id"] = std::to_string(peerId);
    map["query"] = query.toStdString();
    map["limit"] = std::to_string(kMessageLimit);
    co_return co_await messageHits(std::move(map));
}

Task<QList<UserProfile>> MessageSearchApi::searchUsersByLogin(QString query) {
    const QString q = query.trimmed();
    if (q.isEmpty()) co_return QList<UserProfile>();
    std::exception_ptr failure;
    try {
        Json map = Json::object();
        map["method"] = "searchUsersByLogin";
        map["q"] = q.toStdString();
        map["limit"] = kUserLimit;
        const Json reply = co_await ApiClient::requestRest(std::move(map));
        const Json& result = jsonValueAt(reply, "result");
        if (result.is_array()) co_return usersOf(result);
        const Json& items = jsonValueAt(result, "items");
        co_return items.is_array() ? usersOf(items) : QList<UserProfile>();
    } catch (...) {
        failure = std::current_exception();
    }
    // The status, not the wording: a 400 means the login itself was refused.
    if (isHttp400(failure)) co_return QList<UserProfile>();
    try {
        Json map = Json::object();
        map["method"] = "getUsersListByName";
        map["user_name"] = q.toStdString();
        const Json reply = co_await ApiClient::requestRest(std::move(map));
        const Json& result = jsonValueAt(reply, "result");
        if (result.is_array()) co_return usersOf(result);
        if (result.is_object()) co_return usersOf(Json::array({result}));
        co_return QList<UserProfile>();
    } catch (...) {
        failure = std::current_exception();
    }
    if (isHttp400(failure)) co_return QList<UserProfile>();
    std::rethrow_exception(failure);
}

}  // namespace quorvinel
