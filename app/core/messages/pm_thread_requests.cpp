// The requests on the messages of one personal thread.
#include "core/messages/messages_api.h"


#include <algorithm>

namespace quorvinel {
namespace {

constexpr int kMaxKnownIds = 250;

std::string decimal(qint64 n) { return std::to_string(n); }

}  // namespace

Task<PmThreadPage> MessagesApi::getPmThread(qint64 peerId, int limit, bool markRead, qint64 beforeId, qint64 userId) {
    Json map = co_await messagesRequestMap("getPmThread", userId);
    map["peer_id"] = decimal(peerId);
    map["start"] = "0";
    map["limit"] = decimal(limit);
    if (beforeId > 0) map["before_id"] = decimal(beforeId);
    map["mark_read"] = markRead ? "1" : "0";
    map["anime_recommendation_cards"] = "1";
    co_return PmThreadPage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить переписку")));
}

Task<PmThreadPage> MessagesApi::getPmThreadAfter(qint64 afterId, QList<qint64> knownIds, bool markRead, qint64 peerId,
                                                 qint64 userId) {
    if (afterId < 1) co_return co_await getPmThread(peerId, 10, markRead, 0, userId);
    std::sort(knownIds.begin(), knownIds.end());
    knownIds.erase(std::unique(knownIds.begin(), knownIds.end()), knownIds.end());
    if (knownIds.size() > kMaxKnownIds) knownIds = knownIds.mid(knownIds.size() - kMaxKnownIds);
    Json map = co_await messagesRequestMap("getPmThreadAfter", userId);
    map["peer_id"] = decimal(peerId);
    map["after_id"] = decimal(afterId);
    map["limit"] = "10";
    map["mark_read"] = markRead ? "1" : "0";
    if (!knownIds.isEmpty()) {
        QStringList ids;
        for (const qint64 id : knownIds) ids << QString::number(id);
        map["known_ids"] = ids.join(u',').toStdString();
    }
    map["anime_recommendation_cards"] = "1";
    co_return PmThreadPage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить новые сообщения")));
}

Task<QList<PmMessage>> MessagesApi::getPmThreadAround(qint64 messageId, qint64 peerId, qint64 userId) {
    Json map = co_await messagesRequestMap("getPmThreadAround", userId);
    map["peer_id"] = decimal(peerId);
    map["message_id"] = decimal(messageId);
    map["limit"] = "20";
    map["anime_recommendation_cards"] = "1";
    co_return PmThreadPage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить сообщения")))
        .items;
}

Task<void> MessagesApi::setPmTyping(qint64 peerId, bool typing, qint64 userId) {
    Json map = co_await messagesRequestMap("setPmTyping", userId);
    map["peer_id"] = decimal(peerId);
    map["typing"] = typing ? "1" : "0";
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось обновить статус набора"));
}

Task<Json> MessagesApi::sendPm(PmSend message, qint64 userId) {
    Json map = co_await messagesRequestMap("sendPm", userId);
    map["to_user_id"] = decimal(message.peerId);
    map["text"] = message.text.toStdString();
    map["subject"] = "";
    const auto putTrimmed = [&](const char* key, const QString& value) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty()) map[key] = trimmed.toStdString();
    };
    putTrimmed("client_nonce", message.clientNonce);
    putTrimmed("attachment_base64", message.attachmentBase64);
    putTrimmed("attachment_filename", message.attachmentFilename);
    putTrimmed("attachment_mime", message.attachmentMime);
    putTrimmed("attachment_items_json", message.attachmentItemsJson);
    co_return co_await sendMessagesRequestForRecord(std::move(map), QStringLiteral("Не удалось отправить сообщение"));
}

Task<void> MessagesApi::editPmMessage(qint64 messageId, QString text, qint64 userId) {
    Json map = co_await messagesRequestMap("editPmMessage", userId);
    map["message_id"] = decimal(messageId);
    map["text"] = text.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить сообщение"));
}

Task<void> MessagesApi::deletePmMessage(qint64 messageId, bool deleteForAll, qint64 userId) {
    Json map = co_await messagesRequestMap("deletePmMessage", userId);
    map["message_id"] = decimal(messageId);
    map["delete_for_all"] = deleteForAll ? "1" : "0";
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось удалить сообщение"));
}

Task<void> MessagesApi::setPmMessageReaction(qint64 messageId, qint64 peerId, QString reaction, qint64 userId) {
    Json map = co_await messagesRequestMap("setPmMessageReaction", userId);
    map["peer_id"] = decimal(peerId);
    map["message_id"] = decimal(messageId);
    map["reaction"] = reaction.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось поставить реакцию"));
}

Task<QList<PmMessage>> fetchLatestPmMessages(qint64 peerId, qint64 userId) {
    co_return (co_await MessagesApi::getPmThread(peerId, 20, false, 0, userId)).items;
}

}  // namespace quorvinel
