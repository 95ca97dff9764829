#include "core/messages/group_chat_records.h"

#include "core/messages/chat_records.h"
#include "core/messages/pm_thread_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/json_value_readers.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace quorvinel {

std::optional<QString> decorKeyOrNull(const Json& value) {
    std::optional<QString> text = meaningfulText(value);
    if (!text || *text == u"0") return std::nullopt;
    return text;
}

QString firstDecorKey(const Json& map, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (std::optional<QString> found = decorKeyOrNull(jsonValueAt(map, key))) return *found;
    }
    return {};
}

MessageReplyPreview MessageReplyPreview::fromJson(const Json& map) {
    MessageReplyPreview r;
    r.id = parseIntText(jsonValueAt(map, "id"));
    r.userName = textOrEmpty(jsonValueAt(map, "user_name"));
    r.text = textOrEmpty(jsonValueAt(map, "text"));
    return r;
}

GroupChatMessage GroupChatMessage::fromJson(const Json& map) {
    GroupChatMessage m;
    m.id = parseIntText(jsonValueAt(map, "id"));
    m.chatId = parseIntText(jsonValueAt(map, "chat_id"));
    m.userId = parseIntText(jsonValueAt(map, "user_id"));
    m.userName = textOrEmpty(firstNonNullValue(map, {"user_name", "name"}));
    const QString avatar = textOrEmpty(firstNonNullValue(map, {"user_avatar", "avatar", "foto"}));
    if (!avatar.trimmed().isEmpty()) m.userAvatar = avatar;
    m.userGroup = parseIntText(firstNonNullValue(map, {"user_group", "user_group_id", "user_groupId", "group_id"}));
    m.profileFrameKey = firstDecorKey(map, {"profile_frame", "profile_frame_key", "profileFrameKey"});
    m.profileAvatarKey = firstDecorKey(map, {"profile_avatar", "profile_avatar_key", "profileAvatarKey"});
    m.rankFrameKey = firstDecorKey(map, {"rank_frame_key", "rankFrameKey"});
    m.rankFrameYm = parseIntText(firstNonNullValue(map, {"rank_frame_ym", "rankFrameYm"}));
    m.authorTitle = textOrEmpty(firstNonNullValue(map, {"author_title", "custom_title"}));
    m.text = textOrEmpty(jsonValueAt(map, "text"));
    m.date = dateTimeFromUnixSecondsInt(parseIntText(firstNonNullValue(map, {"date", "created_at"})));
    m.editedAt = parseIntText(jsonValueAt(map, "edited_at"));
    m.deletedAt = parseIntText(jsonValueAt(map, "deleted_at"));
    m.deletedBy = parseIntText(jsonValueAt(map, "deleted_by"));
    m.replyTo = parseIntText(jsonValueAt(map, "reply_to"));
    const Json& reply = jsonValueAt(map, "reply");
    if (reply.is_object()) m.reply = MessageReplyPreview::fromJson(reply);
    m.forwardFromChatId = parseIntText(jsonValueAt(map, "forward_from_chat_id"));
    m.forwardFromMsgId = parseIntText(jsonValueAt(map, "forward_from_msg_id"));
    m.forwardFromUserId = parseIntText(jsonValueAt(map, "forward_from_user_id"));
    m.isSystem = parseIntText(jsonValueAt(map, "is_system")) == 1;
    m.myReaction = readOwnReactionKey(map);
    m.reactions = readMessageReactions(firstNonNullValue(map, {"reactions", "message_reactions"}), m.myReaction);
    return m;
}

GroupChatMessage GroupChatMessage::withUserAvatar(std::optional<QString> avatar) const {
    GroupChatMessage copy = *this;
    copy.userAvatar = std::move(avatar);
    return copy;
}

GroupChatMessagePage GroupChatMessagePage::fromJson(const Json& result) {
    GroupChatMessagePage page;
    const bool isMap = result.is_object();
    const Json& items = isMap ? firstNonNullValue(result, {"items", "messages"}) : result;
    page.nextAfterId = parseIntText(firstNonNullValue(result, {"next_after_id", "nextAfterId", "after_id"}));
    QList<qint64> deleted = readDeletedMessageIds(firstNonNullValue(result, {"deleted_ids", "deletedIds"}));
    if (items.is_array()) {
        for (const Json& element : items) {
            if (!element.is_object()) continue;
            const GroupChatMessage m = GroupChatMessage::fromJson(element);
            page.nextAfterId = std::max(page.nextAfterId, m.id);
            if (m.deletedAt < 1) {
                std::optional<QString> avatar;
                if (m.userAvatar) avatar = normalizeMediaUrl(*m.userAvatar);
                page.messages << m.withUserAvatar(std::move(avatar));
            } else if (m.id > 0) {
                deleted << m.id;
            }
        }
    }
    std::sort(deleted.begin(), deleted.end());
    deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
    page.deletedIds = deleted;
    page.hasMore = parseOptionalBool(firstNonNullValue(result, {"has_more", "hasMore"}));
    page.sessionKey = textOrEmpty(firstNonNullValue(result, {"session_key", "sessionKey"})).trimmed();
    return page;
}

QString messageFingerprint(const GroupChatMessage& m) {
    const QStringList parts{QString::number(m.id),
                            QString::number(m.deletedAt),
                            QString::number(m.editedAt),
                            QString::number(m.replyTo),
                            QString::number(m.forwardFromMsgId),
                            QString::number(m.date.toMSecsSinceEpoch()),
                            m.userAvatar.value_or(QString()),
                            m.profileFrameKey,
                            m.profileAvatarKey,
                            m.rankFrameKey,
                            QString::number(m.rankFrameYm),
                            m.myReaction,
                            reactionsFingerprint(m.reactions),
                            QString::number(qHash(m.text, 0))};
    return parts.join(u'|');
}

QString messageListSignature(const QList<GroupChatMessage>& messages) {
    QStringList parts;
    parts.reserve(messages.size());
    for (const GroupChatMessage& m : messages) parts << messageFingerprint(m);
    return parts.join(QStringLiteral("||"));
}

bool isShownBefore(const GroupChatMessage& a, const GroupChatMessage& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.id > b.id;
}

void sortIntoDisplayOrder(QList<GroupChatMessage>& messages) {
    std::stable_sort(messages.begin(), messages.end(), isShownBefore);
}

}  // namespace quorvinel
