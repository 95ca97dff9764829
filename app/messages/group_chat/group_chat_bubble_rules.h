#pragma once

// What a group chat message row shows, read once from the message: the
// author line with its badge and frame, the reply quote, the forwarded
// header, the attachments, the text, the footer and the reactions, or the
// one line of a system message. Texts that reach the view as rich text are
// escaped here; everything else goes as plain text.

#include "core/messages/group_chat_records.h"
#include "core/messages/message_body.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

inline constexpr double kGroupBubbleMaxWidth = 340;
inline constexpr int kReplyExcerptLength = 120;

// "Админ" (translated) for site group 1; "" for every other group.
QString authorBadgeLabel(qint64 group);
// "msg_" and the id.
QString systemMessageKey(qint64 messageId);
// A recommendation carrying at least one title.
bool isFilledRecommendationCard(const PmAttachment& item);

// The preview on one line: white-space runs as one space, "Сообщение" when
// nothing is left, cut after `maxChars` UTF-16 units with "…" (never
// between the two halves of a surrogate pair).
QString messageExcerpt(const QString& text, int maxChars = 80);

// The comment before the first "<<<FWD>>>" and the forwarded preview after
// it (the meta block dropped), both stripped of markup and trimmed.
struct ForwardBlockParts {
    QString comment;
    QString preview;
};
ForwardBlockParts forwardBlockParts(const QString& text);
bool hasForwardPreview(const ForwardBlockParts& parts);

// Width over height of a photo within 0.7..2.0; an unknown side counts as
// 280 × 180.
double attachmentPhotoAspect(qint64 width, qint64 height);
// The bubble frame's width for the wanted content width within what the row
// leaves: at most 340; no number or a negative one counts as 0.
double groupBubbleFrameWidth(double wanted, double available);

// "HH:mm", and " · изменено" when edited.
QString groupMessageMetaText(const GroupChatMessage& message);

// The frame of the author's avatar: the profile frame, else the rank frame
// while its month is `yearMonth`; none otherwise.
std::optional<QString> authorFrameKey(const GroupChatMessage& message, int yearMonth);

// "Переслано от <name>" with the cached name ("пользователя" while it is
// not known), "Переслано" without a user.
QString forwardedHeaderTitle(qint64 forwardUserId, const QHash<qint64, QString>& names);

// The line of a system message as rich text: the actor, " добавил " or
// " исключил " and the target, names escaped and linked to
// "user:<id>"; none when the message is no add or remove event.
std::optional<QString> systemEventLine(const GroupChatMessage& message, const QHash<qint64, QString>& names);
// The text of a system message that is no event: stripped and trimmed.
QString systemMessagePlainText(const GroupChatMessage& message);

// Everything a bubble shows, as a map for the view.
struct GroupChatBubbleContent {
    bool own = false;
    QList<PmAttachment> items;
    bool hideText = false;
    QString shownText;
    bool forwarded = false;
    QString forwardText;
    QString badge;
    enum class Layout { None, Single, PhotoStrip, Column };
    Layout attachmentLayout = Layout::None;

    static GroupChatBubbleContent of(const GroupChatMessage& message, qint64 userId);
};

// The view's map of one message row. `names` is the screen's name cache.
QVariantMap groupChatBubbleMap(const GroupChatMessage& message, qint64 userId, const QHash<qint64, QString>& names,
                               int yearMonth);

}  // namespace quorvinel
