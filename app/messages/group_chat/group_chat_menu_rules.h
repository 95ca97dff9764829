#pragma once

// The message menu of a group chat: which entries a user sees for one
// message, the text a copy takes, the mute lengths offered from a message,
// and the client nonces of forwarded copies.

#include "core/json.h"
#include "core/messages/group_chat_records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

struct MessageMenuEntry {
    QString key;    // what the menu answers when the row is chosen
    QString icon;   // an icon font name
    QString label;  // the source text, translated when shown
    bool destructive = false;
    bool enabled = true;
    bool operator==(const MessageMenuEntry&) const = default;
    QVariantMap toMap() const;
};

// Whom the rules read besides the message.
struct MessageMenuContext {
    qint64 me = 0;
    qint64 myGroup = 0;
    bool moderator = false;  // my_role 1 or 2
    bool evening = false;
    qint64 pinnedMessageId = 0;
    QList<Json> pins;
    bool pinsLoaded = false;
    QDateTime now;
};

inline constexpr qint64 kEditWindowSeconds = 60;
inline constexpr qint64 kOwnDeleteWindowSeconds = 86400;

bool isMessagePinnedIn(const GroupChatMessage& m, const MessageMenuContext& c);
bool canEditGroupMessage(const GroupChatMessage& m, const MessageMenuContext& c);
bool canDeleteGroupMessage(const GroupChatMessage& m, const MessageMenuContext& c);
bool canRestrictAuthor(const GroupChatMessage& m, const MessageMenuContext& c);
// The entries in their order; none for a system message.
QList<MessageMenuEntry> groupMessageMenuEntries(const GroupChatMessage& m, const MessageMenuContext& c);

// "Пользователь удалил сообщение" for a deleted message, else its one-line
// preview ("Сообщение" when empty).
QString groupMessageCopyText(const GroupChatMessage& m);

// A mute of `seconds`, or a ban when `permanent`.
struct RestrictChoice {
    qint64 seconds = 0;
    bool permanent = false;
    bool deleteMessages = false;
    bool operator==(const RestrictChoice&) const = default;
};
struct RestrictOption {
    QString label;
    QString icon;
    qint64 seconds = 0;  // 0: the ban
};
const QList<RestrictOption>& restrictOptions();
// The sheet's answer ({"seconds", "deleteMessages"} or {"permanent",
// "deleteMessages"}) read back; none for anything else.
std::optional<RestrictChoice> restrictChoiceOf(const QVariantMap& answer);
// "<name> заблокирован навсегда" or "<name> получил мут", translated.
QString restrictDoneText(const QString& userName, bool permanent);

// "chat-fwd-<target>-<message>-<µs>" or "pm-fwd-<target>-<message>-<µs>".
QString forwardClientNonce(bool toGroup, qint64 targetId, qint64 messageId, qint64 micros);

}  // namespace quorvinel
