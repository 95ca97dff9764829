#include "core/messages/friends_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/messages_api.h"
#include "core/session/user_session.h"
#include "core/values/server_dates.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

qint64 firstCount(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (!value.is_null()) return parseIntOr(value, 0);
    }
    return 0;
}

Task<FriendshipState> answerRequest(const char* method, qint64 peerId, std::optional<qint64> requestId,
                                    qint64 userId, QString failureText) {
    // Without either id the server would act on no request at all.
    if ((!requestId || *requestId <= 0) && peerId <= 0) throw MessageException(failureText);
    Json map = co_await messagesRequestMap(method, userId);
    if (requestId && *requestId > 0) map["request_id"] = std::to_string(*requestId);
    if (peerId > 0) map["peer_id"] = std::to_string(peerId);
    co_return FriendshipState::fromJson(co_await sendMessagesRequest(std::move(map), std::move(failureText)));
}

}  // namespace

FriendEntry FriendEntry::fromJson(const Json& map) {
    FriendEntry entry;
    const Json& user = jsonValueAt(map, "user");
    entry.user = UserProfile::fromJson(user.is_object() ? user : Json::object());
    const qint64 since = parseIntOr(jsonValueAt(map, "created_at"), 0);
    if (since >= 1) entry.friendsSince = dateTimeFromUnixSecondsInt(since);
    entry.createdBy = parseIntOr(jsonValueAt(map, "created_by"), 0);
    return entry;
}

FriendsCounters FriendsCounters::fromJson(const Json& map) {
    FriendsCounters counters;
    counters.friendsTotal = firstCount(map, {"friends_total", "total"});
    counters.incomingRequests = firstCount(map, {"incoming_requests", "incoming_total"});
    counters.outgoingRequests = firstCount(map, {"outgoing_requests", "outgoing_total"});
    return counters;
}

Task<PagedResult<FriendEntry>> FriendsApi::getFriendsList(int limit, qint64 userId, int start,
                                                          std::optional<qint64> targetUserId) {
    Json map = co_await messagesRequestMap("getFriendsList", userId);
    if (targetUserId && *targetUserId > 0) map["target_user_id"] = std::to_string(*targetUserId);
    map["start"] = std::to_string(start);
    map["limit"] = std::to_string(limit);
    Json reply = Json::object();
    reply["result"] = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить список друзей"));
    co_return PagedResult<FriendEntry>::fromReply(reply, [](const Json& item) { return FriendEntry::fromJson(item); });
}

Task<FriendsCounters> FriendsApi::getFriendsCounters(qint64 userId) {
    Json map = co_await messagesRequestMap("getFriendsCounters", userId);
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить счётчики друзей"));
    co_return FriendsCounters::fromJson(result.is_object() ? result : Json::object());
}

FriendshipState FriendshipState::fromJson(const Json& result) {
    FriendshipState state;
    const Json& status = jsonValueAt(result, "status");
    if (!status.is_null()) state.status = jsonTextForm(status);
    state.isFriend = parseBoolOr(jsonValueAt(result, "is_friend"), false);
    state.canSendRequest = parseBoolOr(jsonValueAt(result, "can_send_request"), false);
    state.incomingRequestId = parseIntOr(jsonValueAt(result, "incoming_request_id"), 0);
    state.outgoingRequestId = parseIntOr(jsonValueAt(result, "outgoing_request_id"), 0);
    return state;
}

Task<FriendshipState> FriendsApi::getFriendState(qint64 peerId, qint64 userId) {
    Json map = co_await messagesRequestMap("getFriendState", userId);
    map["peer_id"] = std::to_string(peerId);
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить статус дружбы"));
    co_return FriendshipState::fromJson(result.is_object() ? result : Json::object());
}

Task<FriendshipState> FriendsApi::acceptFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId) {
    return answerRequest("acceptFriendRequest", peerId, requestId, userId, QStringLiteral("Не удалось принять заявку"));
}

Task<FriendshipState> FriendsApi::rejectFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId) {
    return answerRequest("rejectFriendRequest", peerId, requestId, userId, QStringLiteral("Не удалось отклонить заявку"));
}

Task<FriendshipState> FriendsApi::sendFriendRequest(qint64 peerId, qint64 userId) {
    Json map = co_await messagesRequestMap("sendFriendRequest", userId);
    map["peer_id"] = std::to_string(peerId);
    co_return FriendshipState::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось отправить заявку в друзья")));
}

Task<FriendshipState> FriendsApi::cancelFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId) {
    return answerRequest("cancelFriendRequest", peerId, requestId, userId, QStringLiteral("Не удалось отменить заявку"));
}

Task<FriendshipState> FriendsApi::removeFriend(qint64 peerId, qint64 userId) {
    return answerRequest("removeFriend", peerId, std::nullopt, userId, QStringLiteral("Не удалось удалить пользователя из друзей"));
}

Task<PagedResult<FriendEntry>> FriendsApi::getMutualFriends(int limit, qint64 peerId, qint64 userId) {
    Json map = co_await messagesRequestMap("getMutualFriends", userId);
    map["peer_id"] = std::to_string(peerId);
    map["start"] = "0";
    map["limit"] = std::to_string(limit);
    Json reply = Json::object();
    reply["result"] = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить общих друзей"));
    co_return PagedResult<FriendEntry>::fromReply(reply, [](const Json& item) { return FriendEntry::fromJson(item); });
}

FriendRequest FriendRequest::fromJson(const Json& map) {
    FriendRequest r;
    r.id = parseIntOr(jsonValueAt(map, "id"), 0);
    const Json& direction = jsonValueAt(map, "direction");
    if (!direction.is_null()) r.direction = jsonTextForm(direction);
    r.createdAt = dateTimeFromUnixSeconds(jsonValueAt(map, "created_at"));
    const Json& user = jsonValueAt(map, "user");
    r.user = UserProfile::fromJson(user.is_object() ? user : Json::object());
    const Json& status = jsonValueAt(map, "status");
    if (!status.is_null()) r.status = jsonTextForm(status);
    r.updatedAt = dateTimeFromUnixSeconds(jsonValueAt(map, "updated_at"));
    r.respondedAt = dateTimeFromUnixSeconds(jsonValueAt(map, "responded_at"));
    return r;
}

FriendRequestsPage FriendRequestsPage::fromReply(const Json& reply) {
    FriendRequestsPage out;
    out.page = PagedResult<FriendRequest>::fromReply(reply, [](const Json& item) { return FriendRequest::fromJson(item); });
    const Json& found = jsonValueAt(reply, "result");
    const Json result = found.is_object() ? found : Json::object();
    const auto total = [&](std::string_view key) {
        const Json& value = jsonValueAt(result, key);
        return value.is_null() ? 0 : parseIntOr(Json(jsonTextForm(value).toStdString()), 0);
    };
    out.incomingTotal = total("incoming_total");
    out.outgoingTotal = total("outgoing_total");
    return out;
}

FriendSuggestion FriendSuggestion::fromJson(const Json& map) {
    FriendSuggestion s;
    const Json& user = jsonValueAt(map, "user");
    s.user = UserProfile::fromJson(user.is_object() ? user : Json::object());
    s.mutualCount = parseIntOr(jsonValueAt(map, "mutual_count"), 0);
    return s;
}

Task<FriendRequestsPage> FriendsApi::getFriendRequests(qint64 userId) {
    Json map = co_await messagesRequestMap("getFriendRequests", userId);
    map["mode"] = "all";
    map["start"] = "0";
    map["limit"] = "100";
    Json reply = Json::object();
    reply["result"] =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить заявки в друзья"));
    co_return FriendRequestsPage::fromReply(reply);
}

Task<PagedResult<FriendSuggestion>> FriendsApi::getFriendSuggestions(qint64 userId) {
    Json map = co_await messagesRequestMap("getFriendSuggestions", userId);
    map["start"] = "0";
    map["limit"] = "10";
    Json reply = Json::object();
    reply["result"] =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить рекомендации друзей"));
    co_return PagedResult<FriendSuggestion>::fromReply(reply,
                                                       [](const Json& item) { return FriendSuggestion::fromJson(item); });
}

Task<FriendSettings> FriendsApi::getFriendSettings(qint64 userId) {
    Json map = co_await messagesRequestMap("getFriendSettings", userId);
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить настройки друзей"));
    co_return FriendSettings::fromJson(result.is_object() ? result : Json::object());
}

Task<FriendSettings> FriendsApi::setFriendSettings(FriendSettings settings, qint64 userId) {
    Json map = co_await messagesRequestMap("setFriendSettings", userId);
    const Json fields = settings.toJson();
    for (auto it = fields.begin(); it != fields.end(); ++it) map[it.key()] = it.value();
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось сохранить настройки друзей"));
    co_return FriendSettings::fromJson(result.is_object() ? result : Json::object());
}

}  // namespace quorvinel
