#pragma once

// The records the group chat message reads arrive in: one message with its
// quoted reply and reactions, and one page of messages. The readers are
// total: any key may be missing or hold another type.

#include "core/json.h"
#include "core/messages/message_reactions.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

// A decoration key: none for null, a blank text, "0", "none" and "null" (any
// case); else the trimmed text, its case kept.
std::optional<QString> decorKeyOrNull(const Json& value);
// The first of the keys whose value reads as a decoration key; "" when none.
QString firstDecorKey(const Json& map, std::initializer_list<std::string_view> keys);

struct MessageReplyPreview {
    qint64 id = 0;
    QString userName;
    QString text;

    static MessageReplyPreview fromJson(const Json& map);
    bool operator==(const MessageReplyPreview&) const = default;
};

struct GroupChatMessage {
    qint64 id = 0;  // negative: a local message still being sent
    qint64 chatId = 0;
    qint64 userId = 0;
    QString userName;
    std::optional<QString> userAvatar;
    qint64 userGroup = 0;
    QString profileFrameKey;
    QString profileAvatarKey;
    QString rankFrameKey;
    qint64 rankFrameYm = 0;
    QString authorTitle;
    QString text;
    QDateTime date;
    qint64 editedAt = 0;
    qint64 deletedAt = 0;
    qint64 deletedBy = 0;
    qint64 replyTo = 0;
    std::optional<MessageReplyPreview> reply;
    qint64 forwardFromChatId = 0;
    qint64 forwardFromMsgId = 0;
    qint64 forwardFromUserId = 0;
    bool isSystem = false;
    QList<MessageReaction> reactions;
    QString myReaction;

    static GroupChatMessage fromJson(const Json& map);
    GroupChatMessage withUserAvatar(std::optional<QString> avatar) const;
    bool operator==(const GroupChatMessage&) const = default;
};

struct GroupChatMessagePage {
    QList<GroupChatMessage> messages;  // server order, deleted ones left out
    std::optional<bool> hasMore;
    QList<qint64> deletedIds;  // distinct, ascending
    qint64 nextAfterId = 0;
    QString sessionKey;

    // A map with "items"/"messages", or a bare list of message maps.
    static GroupChatMessagePage fromJson(const Json& result);
};

// A text that changes with everything a message shows: id, deletion, edit,
// reply, forward, date to the millisecond, avatar, decorations, reactions
// and text.
QString messageFingerprint(const GroupChatMessage& message);
// The fingerprints in list order joined with "||".
QString messageListSignature(const QList<GroupChatMessage>& messages);
// Newest first: date descending, then id descending.
bool isShownBefore(const GroupChatMessage& a, const GroupChatMessage& b);
void sortIntoDisplayOrder(QList<GroupChatMessage>& messages);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::GroupChatMessage)
