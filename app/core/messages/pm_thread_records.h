#pragma once

// The records a personal conversation arrives in: one message, the peer's
// typing state and one page of the thread. The readers are total: odd
// values give the defaults, never a failure.

#include "core/json.h"
#include "core/messages/message_reactions.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvinel {

// true, false or nothing: a boolean as is, a number true unless 0, the
// texts "1"/"true"/"yes" and "0"/"false"/"no" (trimmed, any case); nothing
// for null and any other value.
std::optional<bool> parseOptionalBool(const Json& value);
// The deleted ids of a page: a list, or a text split on runs of white space,
// commas, semicolons and bars; positive, distinct, ascending.
QList<qint64> readDeletedMessageIds(const Json& value);

struct PmMessage {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(bool isMine MEMBER isMine CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(bool isRead MEMBER isRead CONSTANT)
    Q_PROPERTY(bool isEdited MEMBER isEdited CONSTANT)
    Q_PROPERTY(bool isDeleted MEMBER isDeleted CONSTANT)
    Q_PROPERTY(QString myReaction MEMBER myReaction CONSTANT)

public:
    qint64 id = 0;  // negative: a local placeholder, never sent
    bool isMine = false;
    QString text;  // the edit and delete markers removed
    QDateTime date;
    bool isRead = false;
    bool isEdited = false;
    bool isDeleted = false;
    QList<MessageReaction> reactions;
    QString myReaction;

    static PmMessage fromJson(const Json& map);
    // Equal for two copies that look the same on screen.
    QString changeSignature() const;
    bool operator==(const PmMessage&) const = default;
};

// The signatures of the messages in order, joined with "||".
QString pmListSignature(const QList<PmMessage>& messages);

struct PmTypingState {
    bool isTyping = false;
    qint64 userId = 0;
    QString name;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> expiresAt;  // local

    // The expiry is taken relative to the server's own clock when it sends
    // one, at most 30 s ahead, so a skewed clock neither keeps nor drops it.
    static PmTypingState fromJson(const Json& map);
    bool operator==(const PmTypingState&) const = default;
};

struct PmThreadPage {
    QList<PmMessage> items;
    PmTypingState typing;
    std::optional<bool> hasMore;
    QList<qint64> deletedIds;  // distinct, positive, ascending
    qint64 nextAfterId = 0;

    // A bare list reads as the items with every other field at its default.
    static PmThreadPage fromJson(const Json& value);
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::PmMessage)
