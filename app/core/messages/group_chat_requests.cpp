// The group chat requests and the recommendation sends.
#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/message_send_support.h"
#include "core/messages/messages_api.h"
#include "core/messages/evening_media.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace quorvinel {
namespace {

constexpr int kMaxKnownGroupChatIds = 250;

std::string idText(qint64 n) { return std::to_string(n); }
const char* flagText(bool on) { return on ? "1" : "0"; }

// The frame of every group chat call: "method", the evening flag on the
// message and pin reads, the user, the hash and "chat_id".
Task<Json> groupChatMap(const char* method, qint64 chatId, qint64 userId, bool eveningMedia = false) {
    Json base = co_await messagesRequestMap(method, userId);
    Json map = Json::object();
    map["method"] = method;
    if (eveningMedia) map["evening_redis_media"] = "1";
    map["user_id"] = base["user_id"];
    map["user_hash"] = base["user_hash"];
    map["chat_id"] = idText(chatId);
    co_return map;
}

QString joinIds(const QList<qint64>& ids) {
    QStringList parts;
    for (const qint64 id : ids) parts << QString::number(id);
    return parts.join(u',');
}

// Ids above 0 without repeats, first occurrence kept.
QList<qint64> distinctPositive(const QList<qint64>& ids) {
    QList<qint64> out;
    for (const qint64 id : ids) {
        if (id > 0 && !out.contains(id)) out << id;
    }
    return out;
}

[[noreturn]] void throwInvalidArgument(const QString& name, const QString& message, const QString& value) {
    QString text = QStringLiteral("(%1)").arg(name);
    if (!message.isEmpty()) text += QStringLiteral(": ") + message;
    throw PreconditionError(text + QStringLiteral(": ") + value);
}

// Reads a chat the server sent, normalises its avatar and remembers it
// when it is an evening chat.
Task<GroupChat> rememberedChat(Json chatMap) {
    GroupChat chat = GroupChat::fromJson(chatMap);
    GroupChatChanges changes;
    changes.avatar = chat.avatar ? normalizeMediaUrl(*chat.avatar) : QString();
    chat = chat.copyWith(changes);
    if (!chat.avatar || chat.avatar->isEmpty()) chat.avatar.reset();
    co_await EveningChatRegistry::rememberFromChats({chat});
    co_return chat;
}

// The list of a list reply: "items", else "list", else none; nothing when
// that is not a list.
QList<Json> listPayload(const Json& result) {
    const Json& list = result.is_object() ? firstNonNullValue(result, {"items", "list"}) : result;
    QList<Json> rows;
    if (!list.is_array()) return rows;
    for (const Json& row : list) {
        if (row.is_object()) rows << row;
    }
    return rows;
}

// The recommendation family lets "success" and "ok" in any case pass; a
// refusal without a message or error of its own fails with `failureText`.
Task<Json> sendRecommendationRequest(Json map, QString failureText) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const QString status = reply.is_object() ? jsonToQString(jsonValueAt(reply, "status")).trimmed().toLower() : QString();
    if (status == u"success" || status == u"ok") co_return reply;
    QString message = reply.is_object() ? jsonToQString(jsonValueAt(reply, "message")) : QString();
    if (message.isEmpty()) message = reply.is_object() ? jsonToQString(jsonValueAt(reply, "error")) : QString();
    throw MessageException(message.isEmpty() ? failureText : message);
}

QList<qint64> checkedPostIds(const QList<qint64>& postIds) {
    const QList<qint64> ids = distinctPositive(postIds);
    if (ids.isEmpty() || ids.size() > 5) {
        throwInvalidArgument(QStringLiteral("postIds"), QStringLiteral("Нужно выбрать от одного до пяти аниме"),
                             QStringLiteral("[") + joinIds(postIds).replace(u',', QStringLiteral(", ")) + u']');
    }
    return ids;
}

QString checkedNonce(const QString& nonce) {
    static const QRegularExpression pattern = ecmaRegex(QStringLiteral("^[A-Za-z0-9._:-]{8,100}$"));
    const QString trimmed = nonce.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        throwInvalidArgument(QStringLiteral("clientNonce"),
                             QStringLiteral("Nonce должен содержать 8–100 символов: A-Z, a-z, 0-9, . _ : -"), nonce);
    }
    return trimmed;
}

void checkPositive(const char* name, qint64 value) {
    if (value < 1) throwInvalidArgument(QString::fromLatin1(name), QStringLiteral("Must be positive"), QString::number(value));
}

Json asMap(const Json& value) { return value.is_object() ? value : Json::object(); }

}  // namespace

Task<GroupChatMessagePage> MessagesApi::getGroupChatMessages(qint64 chatId, int limit, bool markRead, qint64 userId,
                                                             qint64 beforeId) {
    Json map = co_await groupChatMap("getGroupChatMessages", chatId, userId, true);
    map["limit"] = idText(limit);
    if (beforeId > 0) map["before_id"] = idText(beforeId);
    map["mark_read"] = flagText(markRead);
    map["anime_recommendation_cards"] = "1";
    co_return GroupChatMessagePage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить сообщения")));
}

Task<GroupChatMessagePage> MessagesApi::getGroupChatMessagesAround(qint64 chatId, qint64 messageId, qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatMessagesAround", chatId, userId, true);
    map["message_id"] = idText(messageId);
    map["limit"] = "15";
    map["anime_recommendation_cards"] = "1";
    co_return GroupChatMessagePage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить сообщения")));
}

Task<GroupChatMessagePage> MessagesApi::getGroupChatMessagesAfter(qint64 chatId, qint64 afterId,
                                                                  QList<qint64> knownIds, bool markRead,
                                                                  qint64 userId) {
    if (afterId < 1) co_return co_await getGroupChatMessages(chatId, 10, markRead, userId);
    QList<qint64> ids = distinctPositive(knownIds);
    std::sort(ids.begin(), ids.end());
    if (ids.size() > kMaxKnownGroupChatIds) ids = ids.mid(ids.size() - kMaxKnownGroupChatIds);
    Json map = co_await groupChatMap("getGroupChatMessagesAfter", chatId, userId, true);
    map["after_id"] = idText(afterId);
    map["limit"] = "10";
    map["mark_read"] = flagText(markRead);
    if (!ids.isEmpty()) map["known_ids"] = joinIds(ids).toStdString();
    map["anime_recommendation_cards"] = "1";
    co_return GroupChatMessagePage::fromJson(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить новые сообщения")));
}

Task<GroupChatPins> MessagesApi::getGroupChatPins(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatPins", chatId, userId, true);
    map["limit"] = "50";
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить закрепы"));
    GroupChatPins pins;
    const Json& list = result.is_object() ? firstNonNullValue(result, {"items", "pins"}) : result;
    if (list.is_array()) {
        for (const Json& element : list) {
            if (element.is_object()) pins.pins << element;
        }
    }
    if (result.is_object()) {
        pins.sessionKey = textOrEmpty(firstNonNullValue(result, {"session_key", "sessionKey"})).trimmed();
    }
    co_return pins;
}

Task<Json> MessagesApi::sendGroupChatMessage(qint64 chatId, GroupChatSend message, qint64 userId) {
    Json map = co_await groupChatMap("sendGroupChatMessage", chatId, userId);
    map["text"] = message.text.toStdString();
    if (message.replyTo > 0) map["reply_to"] = idText(message.replyTo);
    if (message.forwardFromChatId > 0) map["forward_from_chat_id"] = idText(message.forwardFromChatId);
    if (message.forwardFromMsgId > 0) map["forward_from_msg_id"] = idText(message.forwardFromMsgId);
    if (message.forwardFromUserId > 0) map["forward_from_user_id"] = idText(message.forwardFromUserId);
    const QString nonce = message.clientNonce.trimmed();
    if (!nonce.isEmpty()) map["client_nonce"] = nonce.toStdString();
    if (message.attachmentItemsJson && !message.attachmentItemsJson->trimmed().isEmpty()) {
        map["attachment_items_json"] = message.attachmentItemsJson->trimmed().toStdString();
    }
    co_return co_await sendMessagesRequestForRecord(std::move(map), QStringLiteral("Не удалось отправить сообщение"));
}

namespace {

Task<void> messageAction(const char* method, qint64 chatId, qint64 messageId, qint64 userId, QString failureText,
                         bool alwaysSendId = true) {
    Json map = co_await groupChatMap(method, chatId, userId);
    if (alwaysSendId || messageId > 0) map["message_id"] = idText(messageId);
    co_await sendMessagesRequest(std::move(map), std::move(failureText));
}

Task<void> memberAction(const char* method, qint64 chatId, qint64 targetUserId, qint64 userId, QString failureText) {
    Json map = co_await groupChatMap(method, chatId, userId);
    map["target_user_id"] = idText(targetUserId);
    co_await sendMessagesRequest(std::move(map), std::move(failureText));
}

}  // namespace

Task<void> MessagesApi::editGroupChatMessage(qint64 chatId, qint64 messageId, QString text, qint64 userId) {
    Json map = co_await groupChatMap("editGroupChatMessage", chatId, userId);
    map["message_id"] = idText(messageId);
    map["text"] = text.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить сообщение"));
}

Task<void> MessagesApi::deleteGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId) {
    co_await messageAction("deleteGroupChatMessage", chatId, messageId, userId,
                           QStringLiteral("Не удалось удалить сообщение"));
}

Task<void> MessagesApi::pinGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId) {
    co_await messageAction("pinGroupChatMessage", chatId, messageId, userId, QStringLiteral("Не удалось закрепить"));
}

Task<void> MessagesApi::unpinGroupChatMessage(qint64 chatId, qint64 messageId, qint64 userId) {
    co_await messageAction("unpinGroupChatMessage", chatId, messageId, userId, QStringLiteral("Не удалось открепить"),
                           false);
}

Task<void> MessagesApi::setGroupChatMessageReaction(qint64 chatId, qint64 messageId, QString reaction, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatMessageReaction", chatId, userId);
    map["message_id"] = idText(messageId);
    map["reaction"] = reaction.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось поставить реакцию"));
}

Task<GroupChat> MessagesApi::joinGroupChat(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("joinGroupChat", chatId, userId);
    // The whole reply is needed: the chat may sit beside "result".
    const Json reply = co_await ApiClient::request(map, ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || status.get<std::string>() != "success") {
        throw MessageException(
            nonEmptyText(jsonValueAt(reply, "message")).value_or(QStringLiteral("Не удалось вступить в беседу")));
    }
    const Json result = asMap(jsonValueAt(reply, "result"));
    Json chatMap = firstNonNullValue(result, {"chat"});
    if (chatMap.is_null()) chatMap = jsonValueAt(reply, "chat");
    if (!chatMap.is_object()) {
        chatMap = firstNonNullValue(result, {"room"});
        if (chatMap.is_null()) chatMap = jsonValueAt(reply, "room");
    }
    if (chatMap.is_object()) co_return co_await rememberedChat(std::move(chatMap));
    GroupChat bare;
    bare.id = chatId;
    bare.title = QStringLiteral("Беседа");
    bare.messageRetentionMonths = 1;
    bare.lastMessageAt = QDateTime::fromMSecsSinceEpoch(clock::nowMs());
    co_return bare;
}

Task<GroupChat> MessagesApi::getGroupChatInfo(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatInfo", chatId, userId);
    const Json result =
        asMap(co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить беседу")));
    const Json& chat = jsonValueAt(result, "chat");
    if (!chat.is_object()) throw MessageException(QStringLiteral("Сервер не вернул chat"));
    co_return co_await rememberedChat(chat);
}

Task<GroupChat> MessagesApi::createGroupChat(QString title, QString avatarBase64, QString avatarFilename,
                                             qint64 userId) {
    Json map = co_await messagesRequestMap("createGroupChat", userId);
    map["title"] = title.toStdString();
    if (!avatarBase64.trimmed().isEmpty()) map["avatar_base64"] = avatarBase64.toStdString();
    if (!avatarFilename.trimmed().isEmpty()) map["avatar_filename"] = avatarFilename.toStdString();
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось создать беседу"));
    if (result.is_object()) {
        const Json& inner = jsonValueAt(result, "chat");
        const Json& chat = inner.is_null() ? result : inner;
        if (chat.is_object()) co_return co_await rememberedChat(chat);
    }
    throw MessageException(QStringLiteral("Сервер не вернул chat"));
}

Task<GroupChatMemberPage> MessagesApi::getGroupChatMembers(qint64 chatId, int start, int limit, QString query,
                                                           qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatMembers", chatId, userId);
    map["start"] = idText(start);
    map["limit"] = idText(limit);
    if (!query.trimmed().isEmpty()) map["q"] = query.trimmed().toStdString();
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить участников"));
    GroupChatMemberPage page;
    const Json& list = result.is_object() ? firstNonNullValue(result, {"items", "list"}) : result;
    if (!list.is_null() && !list.is_array()) co_return page;
    for (Json row : listPayload(result)) {
        for (const char* key : {"avatar", "user_avatar", "foto"}) {
            const Json& avatar = jsonValueAt(row, key);
            if (avatar.is_string()) row[key] = normalizeMediaUrl(avatar).toStdString();
        }
        page.items << row;
    }
    const qint64 read = page.items.size();
    if (!result.is_object()) {
        page.total = read;
        co_return page;
    }
    const std::optional<qint64> total = parseNullableInt(jsonValueAt(result, "total"));
    page.total = total.value_or(read);
    const Json& hasMore = jsonValueAt(result, "has_more");
    if ((hasMore.is_boolean() && hasMore.get<bool>()) || textOrEmpty(hasMore) == u"1") {
        page.hasMore = true;
    } else {
        const qint64 from = parseNullableInt(jsonValueAt(result, "start")).value_or(start);
        page.hasMore = from + read < page.total;
    }
    co_return page;
}

Task<QList<Json>> MessagesApi::getGroupChatAudit(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatAudit", chatId, userId);
    map["start"] = "0";
    map["limit"] = "200";
    co_return listPayload(co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить историю")));
}

Task<QList<Json>> MessagesApi::getGroupChatBlockedMembers(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("getGroupChatBlockedMembers", chatId, userId);
    co_return listPayload(
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить список блокировок")));
}

Task<void> MessagesApi::removeGroupChatMemberBlock(qint64 chatId, qint64 targetUserId, qint64 userId) {
    co_await memberAction("removeGroupChatMemberBlock", chatId, targetUserId, userId,
                          QStringLiteral("Не удалось снять блок"));
}

Task<void> MessagesApi::deleteGroupChat(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("deleteGroupChat", chatId, userId);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось удалить беседу"));
}

Task<void> MessagesApi::setGroupChatClosed(qint64 chatId, bool closed, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatClosed", chatId, userId);
    map["is_closed"] = flagText(closed);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось закрыть беседу"));
}

Task<void> MessagesApi::setGroupChatAvatar(qint64 chatId, QString avatarBase64, QString avatarFilename,
                                           qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatAvatar", chatId, userId);
    map["avatar_base64"] = avatarBase64.toStdString();
    if (!avatarFilename.trimmed().isEmpty()) map["avatar_filename"] = avatarFilename.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить аватар"));
}

Task<void> MessagesApi::setGroupChatTitle(qint64 chatId, QString title, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatTitle", chatId, userId);
    map["title"] = title.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить название"));
}

Task<void> MessagesApi::setGroupChatModerator(qint64 chatId, qint64 targetUserId, bool isModerator, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatModerator", chatId, userId);
    map["target_user_id"] = idText(targetUserId);
    map["is_moderator"] = flagText(isModerator);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить модератора"));
}

Task<void> MessagesApi::setGroupChatMemberBlock(qint64 chatId, qint64 targetUserId, bool isPermanent,
                                                bool deleteMessages, qint64 durationSeconds, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatMemberBlock", chatId, userId);
    map["target_user_id"] = idText(targetUserId);
    map["is_permanent"] = flagText(isPermanent);
    map["delete_messages"] = flagText(deleteMessages);
    if (!isPermanent && durationSeconds > 0) map["duration_seconds"] = idText(durationSeconds);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось заблокировать участника"));
}

Task<void> MessagesApi::setGroupChatMemberTitle(qint64 chatId, qint64 targetUserId, QString customTitle,
                                                qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatMemberTitle", chatId, userId);
    map["target_user_id"] = idText(targetUserId);
    map["custom_title"] = customTitle.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось установить приписку"));
}

Task<void> MessagesApi::removeGroupChatMember(qint64 chatId, qint64 targetUserId, qint64 userId) {
    co_await memberAction("removeGroupChatMember", chatId, targetUserId, userId,
                          QStringLiteral("Не удалось исключить участника"));
}

Task<void> MessagesApi::reportGroupChat(qint64 chatId, QString reason, QString message, qint64 userId) {
    Json map = co_await groupChatMap("reportGroupChat", chatId, userId);
    map["reason"] = reason.trimmed().toStdString();
    if (!message.trimmed().isEmpty()) map["message"] = message.trimmed().toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось отправить жалобу"));
}

Task<Json> MessagesApi::addGroupChatMembers(qint64 chatId, QList<qint64> userIds, qint64 userId) {
    Json map = co_await groupChatMap("addGroupChatMembers", chatId, userId);
    map["user_ids"] = joinIds(userIds).toStdString();
    co_return asMap(co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось добавить участников")));
}

Task<void> MessagesApi::leaveGroupChat(qint64 chatId, qint64 userId) {
    Json map = co_await groupChatMap("leaveGroupChat", chatId, userId);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось покинуть беседу"));
}

Task<void> MessagesApi::setGroupChatPushMute(qint64 chatId, bool muted, qint64 userId) {
    Json map = co_await groupChatMap("setGroupChatPushMute", chatId, userId);
    map["muted"] = flagText(muted);
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить настройки уведомлений"));
}

GroupChatAddVerdict GroupChatAddVerdict::fromJson(const Json& result) {
    GroupChatAddVerdict verdict;
    if (!result.is_object()) return verdict;
    const auto count = [&](const char* key) -> std::optional<qint64> {
        const Json value = jsonValueAt(result, key);
        // A list of the added ids counts as its length.
        if (value.is_array()) return qint64(value.size());
        return parseNullableInt(value);
    };
    verdict.added = count("added").value_or(count("added_count").value_or(0));
    const auto names = [&](const char* key) {
        QStringList out;
        const Json value = jsonValueAt(result, key);
        if (!value.is_array()) return out;
        // Every entry in its text form, so a numeric name still counts.
        for (const Json& name : value) {
            const QString text = trimmedText(jsonTextForm(name));
            if (!text.isEmpty()) out << text;
        }
        return out;
    };
    verdict.alreadyNames = names("already_names");
    verdict.blockedNames = names("blocked_names");
    return verdict;
}

Task<qint64> MessagesApi::setGroupChatMessageRetention(qint64 chatId, int months, qint64 userId) {
    if (months != 0 && months != 1 && months != 3 && months != 6) {
        throwInvalidArgument(QStringLiteral("months"), QStringLiteral("Допустимы 0, 1, 3 или 6"),
                             QString::number(months));
    }
    Json map = co_await groupChatMap("setGroupChatMessageRetention", chatId, userId);
    map["message_retention_months"] = idText(months);
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить автоудаление"));
    co_return parseNullableInt(jsonValueAt(result, "deleted_messages")).value_or(0);
}

Task<EveningPhoto> MessagesApi::getEveningChatMedia(qint64 userId, qint64 chatId, QString mediaId, QString sessionKey) {
    const QString media = mediaId.trimmed().toLower();
    const QString session = sessionKey.trimmed().toLower();
    if (userId < 1 || chatId < 1) throw PreconditionError(QStringLiteral("Не указаны пользователь или чат"));
    static const QRegularExpression mediaPattern(QStringLiteral("^[a-f0-9]{32}$"));
    static const QRegularExpression sessionPattern(QStringLiteral("^[a-f0-9]{24}$"));
    if (!mediaPattern.match(media).hasMatch() || !sessionPattern.match(session).hasMatch()) {
        throw PreconditionError(QStringLiteral("Некорректная ссылка временного фото"));
    }
    Json map = co_await messagesRequestMap("getEveningChatMedia", userId);
    map["chat_id"] = idText(chatId);
    map["media_id"] = media.toStdString();
    map["session_key"] = session.toStdString();
    Json result;
    try {
        result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить фото"));
    } catch (const std::exception& e) {
        if (isEveningMediaGoneError(QString::fromUtf8(e.what()))) throw EveningPhotoDeletedError();
        throw;
    }
    co_return readEveningPhotoReply(result, media, clock::nowMs());
}

Task<Json> MessagesApi::getAnimeRecommendationQuota(qint64 userId) {
    checkPositive("userId", userId);
    co_return co_await sendRecommendationRequest(co_await messagesRequestMap("getAnimeRecommendationQuota", userId),
                                                 QStringLiteral("Не удалось получить лимит рекомендаций"));
}

namespace {

// Both recommendation sends: the checks before the hash, then the map.
Task<Json> recommendationSend(const char* method, QString targetType, qint64 targetId, QList<qint64> postIds,
                              QString clientNonce, qint64 replyTo, qint64 userId, qint64 chatId) {
    checkPositive("userId", userId);
    checkPositive("targetId", targetId);
    const QString type = targetType.trimmed().toLower();
    if (type != u"pm" && type != u"chat") throwInvalidArgument(QStringLiteral("targetType"), {}, targetType);
    const QString nonce = checkedNonce(clientNonce);
    const QList<qint64> ids = checkedPostIds(postIds);
    Json map = co_await messagesRequestMap(method, userId);
    map["target_type"] = type.toStdString();
    map["target_id"] = idText(targetId);
    Json idList = Json::array();
    for (const qint64 id : ids) idList.push_back(id);
    map["post_ids_json"] = idList.dump();
    map["client_nonce"] = nonce.toStdString();
    if (replyTo > 0) map["reply_to"] = idText(replyTo);
    if (chatId > 0) map["chat_id"] = idText(chatId);
    const Json reply = co_await sendRecommendationRequest(std::move(map), QStringLiteral("Не удалось отправить рекомендацию"));
    const Json& result = jsonValueAt(reply, "result");
    if (result.is_object()) co_return result;
    if (reply.contains("id") || reply.contains("message_id")) co_return reply;
    // A plain failure, not a FormatException: the screens cut the first
    // "Exception: " from the text form, which would leave "Format" glued to
    // the sentence.
    throw MessageException(QStringLiteral("Сервер вернул некорректный результат отправки рекомендации"));
}

}  // namespace

Task<Json> MessagesApi::sendAnimeRecommendation(QString targetType, qint64 targetId, QList<qint64> postIds,
                                                QString clientNonce, qint64 userId, qint64 replyTo) {
    co_return co_await recommendationSend("sendAnimeRecommendation", std::move(targetType), targetId,
                                          std::move(postIds), std::move(clientNonce), replyTo, userId, 0);
}

Task<Json> MessagesApi::sendEveningAnimeRecommendation(qint64 chatId, QList<qint64> postIds, QString clientNonce,
                                                       qint64 replyTo, qint64 userId) {
    co_return co_await recommendationSend("sendEveningAnimeRecommendation", QStringLiteral("chat"), chatId,
                                          std::move(postIds), std::move(clientNonce), replyTo, userId, chatId);
}

bool MessagesApi::isTransientSendError(std::exception_ptr failure) { return isTransientNetworkError(failure); }

}  // namespace quorvinel
