// The requests on the signed-in user's dialog with one peer.
#include "core/messages/messages_api.h"

#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

Task<Json> peerRequest(const char* method, qint64 peerId, qint64 userId, std::optional<bool> muted,
                       QString failureText) {
    Json map = co_await messagesRequestMap(method, userId);
    map["peer_id"] = std::to_string(peerId);
    if (muted) map["muted"] = *muted ? "1" : "0";
    co_return co_await sendMessagesRequest(std::move(map), std::move(failureText));
}

// 1, "1" or true; the text "true" is not a set flag here.
bool blockFlag(const Json& result, std::string_view key) {
    const Json& value = jsonValueAt(result, key);
    if (value.is_boolean()) return value.get<bool>();
    return !value.is_null() && jsonTextForm(value) == QStringLiteral("1");
}

}  // namespace

PmBlockState PmBlockState::fromJson(const Json& result) {
    if (!result.is_object()) return {};
    return {blockFlag(result, "blocked_by_me"), blockFlag(result, "blocked_me")};
}

Task<void> MessagesApi::clearPmDialog(qint64 peerId, qint64 userId) {
    co_await peerRequest("clearPmDialog", peerId, userId, std::nullopt,
                         QStringLiteral("Не удалось очистить переписку"));
}

Task<PmBlockState> MessagesApi::setPmUserBlock(qint64 peerId, qint64 userId) {
    co_return PmBlockState::fromJson(co_await peerRequest("setPmUserBlock", peerId, userId, std::nullopt,
                                                          QStringLiteral("Не удалось заблокировать пользователя")));
}

Task<PmBlockState> MessagesApi::removePmUserBlock(qint64 peerId, qint64 userId) {
    co_return PmBlockState::fromJson(co_await peerRequest("removePmUserBlock", peerId, userId, std::nullopt,
                                                          QStringLiteral("Не удалось разблокировать пользователя")));
}

Task<void> MessagesApi::setPmPushMute(bool muted, qint64 peerId, qint64 userId) {
    co_await peerRequest("setPmPushMute", peerId, userId, muted,
                         QStringLiteral("Не удалось изменить настройки уведомлений"));
}

Task<void> MessagesApi::setUserPmGlobalMuteExceptAdmin(bool enabled, qint64 userId) {
    Json map = co_await messagesRequestMap("setUserPmGlobalMuteExceptAdmin", userId);
    map["enabled"] = enabled ? "1" : "0";
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить настройки уведомлений"));
}

Task<PmBlockState> MessagesApi::getPmBlockState(qint64 peerId, qint64 userId) {
    co_return PmBlockState::fromJson(co_await peerRequest("getPmBlockState", peerId, userId, std::nullopt,
                                                          QStringLiteral("Не удалось получить статус блокировки")));
}

}  // namespace quorvinel
