#include "core/messages/friends_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

Task<FriendshipState> answerRequest(const char* method, qint64 peerId, std::optional<qint64> requestId,
                                    qint64 userId, QString failureText) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    if (requestId && *requestId > 0) map["request_id"] = std::to_string(*requestId);
    if (peerId > 0) map["peer_id"] = std::to_string(peerId);
    const Json reply = co_await ApiClient::request(std::move(map));
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || status.get<std::string>() != "success") {
        throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(failureText));
    }
    co_return FriendshipState::fromJson(jsonValueAt(reply, "result"));
}

}  // namespace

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

Task<FriendshipState> FriendsApi::acceptFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId) {
    return answerRequest("acceptFriendRequest", peerId, requestId, userId, QStringLiteral("Не удалось принять заявку"));
}

Task<FriendshipState> FriendsApi::rejectFriendRequest(qint64 peerId, std::optional<qint64> requestId, qint64 userId) {
    return answerRequest("rejectFriendRequest", peerId, requestId, userId, QStringLiteral("Не удалось отклонить заявку"));
}

}  // namespace quorvinel
