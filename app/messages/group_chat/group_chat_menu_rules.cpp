#include "messages/group_chat/group_chat_menu_rules.h"

#include "core/messages/message_body.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"
#include "messages/group_chat/group_chat_reading_rules.h"

namespace quorvinel {
namespace {

// Whole seconds from the message to now; a date ahead of now counts as 0.
qint64 ageSeconds(const GroupChatMessage& m, const QDateTime& now) {
    if (!m.date.isValid() || !now.isValid()) return 0;
    return std::max<qint64>(0, m.date.msecsTo(now) / 1000);
}

bool isDeleted(const GroupChatMessage& m) { return m.deletedAt > 0; }

}  // namespace

QVariantMap MessageMenuEntry::toMap() const {
    return {{QStringLiteral("key"), key},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("label"), translateText(label)},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("enabled"), enabled}};
}

bool isMessagePinnedIn(const GroupChatMessage& m, const MessageMenuContext& c) {
    return isPinnedAmong(m.id, c.pinnedMessageId, c.pins, c.pinsLoaded);
}

bool canEditGroupMessage(const GroupChatMessage& m, const MessageMenuContext& c) {
    if (m.id <= 0 || c.me <= 0 || m.userId != c.me || isDeleted(m)) return false;
    if (!MessageBody::parse(m.text).attachments.isEmpty()) return false;
    return ageSeconds(m, c.now) <= kEditWindowSeconds;
}

bool canDeleteGroupMessage(const GroupChatMessage& m, const MessageMenuContext& c) {
    if (m.id <= 0 || isMessagePinnedIn(m, c)) return false;
    if (c.moderator) return true;
    return c.me > 0 && m.userId == c.me && !isDeleted(m) && ageSeconds(m, c.now) <= kOwnDeleteWindowSeconds;
}

bool canRestrictAuthor(const GroupChatMessage& m, const MessageMenuContext& c) {
    if (m.userGroup == 1 || isDeleted(m) || m.isSystem || m.userId <= 0 || m.userId == c.me) return false;
    return c.moderator || (c.evening && c.myGroup == 1);
}

QList<MessageMenuEntry> groupMessageMenuEntries(const GroupChatMessage& m, const MessageMenuContext& c) {
    if (m.isSystem) return {};
    QList<MessageMenuEntry> out{
        {QStringLiteral("reply"), QStringLiteral("reply"), QStringLiteral("Ответить")},
        {QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Копировать")},
        {QStringLiteral("forward"), QStringLiteral("forward_to_inbox"), QStringLiteral("Переслать")},
    };
    if (canEditGroupMessage(m, c)) out << MessageMenuEntry{QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Изменить")};
    if (canDeleteGroupMessage(m, c)) {
        out << MessageMenuEntry{QStringLiteral("delete"), QStringLiteral("delete_outline"), QStringLiteral("Удалить"), true};
    }
    if (c.moderator && m.id > 0 && !isDeleted(m)) {
        const bool pinned = isMessagePinnedIn(m, c);
        out << MessageMenuEntry{pinned ? QStringLiteral("unpin") : QStringLiteral("pin"), QStringLiteral("push_pin"),
                                pinned ? QStringLiteral("Открепить") : QStringLiteral("Закрепить")};
    }
    if (canRestrictAuthor(m, c)) {
        out << MessageMenuEntry{QStringLiteral("block_user"), QStringLiteral("block"), QStringLiteral("Мут / бан")};
        if (c.evening && c.myGroup == 1) {
            out << MessageMenuEntry{QStringLiteral("make_mod"), QStringLiteral("shield"),
                                    QStringLiteral("Сделать модератором")};
        }
    }
    return out;
}

QString groupMessageCopyText(const GroupChatMessage& m) {
    if (isDeleted(m)) return translateText(QStringLiteral("Пользователь удалил сообщение"));
    const QString text = messagePreviewText(m.text, translateText(QStringLiteral("Сообщение")),
                                            translateText(QStringLiteral("Переслано")))
                             .trimmed();
    return text.isEmpty() ? translateText(QStringLiteral("Сообщение")) : text;
}

const QList<RestrictOption>& restrictOptions() {
    static const QList<RestrictOption> options{
        {QStringLiteral("Мут на 1 час"), QStringLiteral("schedule"), 3600},
        {QStringLiteral("Мут на 12 часов"), QStringLiteral("schedule"), 43200},
        {QStringLiteral("Мут на 1 день"), QStringLiteral("today"), 86400},
        {QStringLiteral("Мут на 1 месяц"), QStringLiteral("calendar_month"), 2592000},
        {QStringLiteral("Вечный бан"), QStringLiteral("block"), 0},
    };
    return options;
}

std::optional<RestrictChoice> restrictChoiceOf(const QVariantMap& answer) {
    RestrictChoice choice;
    choice.deleteMessages = answer.value(QStringLiteral("deleteMessages")).toBool();
    if (answer.value(QStringLiteral("permanent")).toBool()) {
        choice.permanent = true;
        return choice;
    }
    bool ok = false;
    const qint64 seconds = answer.value(QStringLiteral("seconds")).toLongLong(&ok);
    if (!ok || seconds <= 0) return std::nullopt;
    choice.seconds = seconds;
    return choice;
}

QString restrictDoneText(const QString& userName, bool permanent) {
    return translateText(userName + (permanent ? QStringLiteral(" заблокирован навсегда") : QStringLiteral(" получил мут")));
}

QString forwardClientNonce(bool toGroup, qint64 targetId, qint64 messageId, qint64 micros) {
    return (toGroup ? QStringLiteral("chat-fwd-") : QStringLiteral("pm-fwd-")) + QString::number(targetId) + u'-' +
           QString::number(messageId) + u'-' + QString::number(micros);
}

}  // namespace quorvinel
