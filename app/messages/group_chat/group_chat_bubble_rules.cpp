#include "messages/group_chat/group_chat_bubble_rules.h"

#include "core/messages/anime_recommendation_lines.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/chat_records.h"
#include "core/messages/message_links.h"
#include "core/messages/message_plain_text.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QString collapseWhiteSpace(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" ")).trimmed();
}

// The first `units` UTF-16 units, one less when the cut would split a pair.
QString leftUnits(const QString& text, qsizetype units) {
    if (units <= 0) return {};
    if (units < text.size() && text[units - 1].isHighSurrogate() && text[units].isLowSurrogate()) --units;
    return text.left(units);
}

// The view colours links with its accent (Text.linkColor).
QString userLink(qint64 id, const QString& name) {
    return QStringLiteral("<a href=\"user:%1\" style=\"text-decoration:none\"><b>%2</b></a>")
        .arg(id)
        .arg(name.toHtmlEscaped());
}

QVariantList reactionMaps(const QList<MessageReaction>& reactions) {
    QVariantList out;
    for (const MessageReaction& r : reactions) {
        out << QVariantMap{{QStringLiteral("key"), r.key},
                           {QStringLiteral("emoji"), r.emoji},
                           {QStringLiteral("count"), r.count},
                           {QStringLiteral("mine"), r.mine}};
    }
    return out;
}

QString layoutName(GroupChatBubbleContent::Layout layout) {
    switch (layout) {
        case GroupChatBubbleContent::Layout::None: return QStringLiteral("none");
        case GroupChatBubbleContent::Layout::Single: return QStringLiteral("single");
        case GroupChatBubbleContent::Layout::PhotoStrip: return QStringLiteral("strip");
        case GroupChatBubbleContent::Layout::Column: return QStringLiteral("column");
    }
    return QStringLiteral("none");
}

}  // namespace

QString authorBadgeLabel(qint64 group) {
    return group == 1 ? translateText(QStringLiteral("Админ")) : QString();
}

QString systemMessageKey(qint64 messageId) { return QStringLiteral("msg_%1").arg(messageId); }

bool isFilledRecommendationCard(const PmAttachment& item) {
    return item.kind == PmAttachmentKind::AnimeRecommendation && !item.items.isEmpty();
}

QString messageExcerpt(const QString& text, int maxChars) {
    const QString preview = collapseWhiteSpace(messagePreviewText(
        text, translateText(QStringLiteral("Сообщение")), translateText(QStringLiteral("Переслано"))));
    if (preview.isEmpty()) return translateText(QStringLiteral("Сообщение"));
    if (preview.size() > maxChars) return leftUnits(preview, std::max(0, maxChars)) + QStringLiteral("…");
    return preview;
}

ForwardBlockParts forwardBlockParts(const QString& text) {
    const qsizetype at = text.indexOf(kForwardMarker);
    if (at < 0) return {};
    ForwardBlockParts parts;
    parts.comment = stripHtmlToText(text.left(at).trimmed()).trimmed();
    QString rest = text.mid(at + kForwardMarker.size());
    qsizetype lead = 0;
    while (lead < rest.size() && rest[lead].isSpace()) ++lead;
    rest = rest.mid(lead);
    const qsizetype meta = rest.indexOf(kForwardMetaStart);
    if (meta >= 0) {
        rest = rest.left(meta);
        while (!rest.isEmpty() && rest.back().isSpace()) rest.chop(1);
    }
    parts.preview = stripHtmlToText(rest).trimmed();
    return parts;
}

bool hasForwardPreview(const ForwardBlockParts& parts) { return !parts.preview.trimmed().isEmpty(); }

double attachmentPhotoAspect(qint64 width, qint64 height) {
    const double w = width < 1 ? 280.0 : double(width);
    const double h = height < 1 ? 180.0 : double(height);
    return std::clamp(w / h, 0.7, 2.0);
}

double groupBubbleFrameWidth(double wanted, double available) {
    const double room = std::isfinite(available) && available > 0 ? available : 0;
    const double limit = std::min(kGroupBubbleMaxWidth, room);
    const double want = std::isfinite(wanted) && wanted > 0 ? wanted : 0;
    return std::min(want, limit);
}

QString groupMessageMetaText(const GroupChatMessage& message) {
    QString meta = formatClockTime(message.date.toLocalTime());
    if (message.editedAt > 0) meta += QStringLiteral(" · ") + translateText(QStringLiteral("изменено"));
    return meta;
}

std::optional<QString> authorFrameKey(const GroupChatMessage& message, int yearMonth) {
    if (auto frame = decorKeyOrNull(Json(message.profileFrameKey.toStdString()))) return frame;
    if (message.rankFrameYm == yearMonth) return decorKeyOrNull(Json(message.rankFrameKey.toStdString()));
    return std::nullopt;
}

QString forwardedHeaderTitle(qint64 forwardUserId, const QHash<qint64, QString>& names) {
    if (forwardUserId < 1) return translateText(QStringLiteral("Переслано"));
    QString name = names.value(forwardUserId).trimmed();
    // The stand-in while the name loads is the app's text; a loaded name is
    // the person's own.
    if (name.isEmpty()) name = translateText(QStringLiteral("пользователя"));
    return translateText(QStringLiteral("Переслано от ")) + name;
}

std::optional<QString> systemEventLine(const GroupChatMessage& m, const QHash<qint64, QString>& names) {
    const qint64 code = m.forwardFromMsgId;
    const qint64 target = m.forwardFromUserId;
    if ((code != 1 && code != 2) || m.userId < 1 || target < 1) return std::nullopt;
    QString actorName = m.userName.trimmed();
    if (actorName.isEmpty()) actorName = translateText(QStringLiteral("Пользователь"));
    QString targetName = names.value(target).trimmed();
    if (targetName.isEmpty()) targetName = translateText(QStringLiteral("пользователя"));
    // The whole line is one text: word order differs between the languages.
    return translateTextWith(code == 1 ? QStringLiteral("{actor} добавил {target}")
                                       : QStringLiteral("{actor} исключил {target}"),
                             {{QStringLiteral("actor"), userLink(m.userId, actorName)},
                              {QStringLiteral("target"), userLink(target, targetName)}});
}

QString systemMessagePlainText(const GroupChatMessage& message) { return stripHtmlToText(message.text).trimmed(); }

GroupChatBubbleContent GroupChatBubbleContent::of(const GroupChatMessage& m, qint64 userId) {
    GroupChatBubbleContent c;
    c.own = userId > 0 && m.userId == userId;
    const MessageBody body = MessageBody::parse(m.text);
    if (m.deletedAt < 1) c.items = body.attachments;
    c.hideText = std::any_of(c.items.begin(), c.items.end(), isFilledRecommendationCard);
    const ForwardBlockParts parts = forwardBlockParts(body.text);
    const bool preview = hasForwardPreview(parts);
    if (!c.hideText) c.shownText = htmlToPlainText(preview ? parts.comment : body.text);
    c.forwarded = !parts.preview.trimmed().isEmpty() || m.forwardFromMsgId > 0 || m.forwardFromChatId > 0 ||
                  m.forwardFromUserId > 0;
    c.forwardText = preview ? messagePreviewText(parts.preview, translateText(QStringLiteral("Сообщение")),
                                                 translateText(QStringLiteral("Переслано")))
                            : bbcodeToPlainText(body.text);
    c.badge = authorBadgeLabel(m.userGroup);
    if (c.items.size() == 1) {
        c.attachmentLayout = Layout::Single;
    } else if (c.items.size() > 1) {
        const bool photos = std::all_of(c.items.begin(), c.items.end(),
                                        [](const PmAttachment& a) { return a.kind == PmAttachmentKind::Image; });
        c.attachmentLayout = photos ? Layout::PhotoStrip : Layout::Column;
    }
    return c;
}

QVariantMap groupChatBubbleMap(const GroupChatMessage& m, qint64 userId, const QHash<qint64, QString>& names,
                               int yearMonth) {
    QVariantMap out{{QStringLiteral("id"), double(m.id)},
                    {QStringLiteral("userId"), double(m.userId)},
                    {QStringLiteral("userName"), m.userName},
                    {QStringLiteral("isSystem"), m.isSystem},
                    {QStringLiteral("deleted"), m.deletedAt > 0},
                    {QStringLiteral("date"), m.date}};
    if (m.isSystem) {
        const std::optional<QString> line = systemEventLine(m, names);
        out[QStringLiteral("systemEvent")] = line.has_value();
        out[QStringLiteral("systemHtml")] = line.value_or(QString());
        out[QStringLiteral("systemText")] = line ? QString() : systemMessagePlainText(m);
        out[QStringLiteral("systemKey")] = m.id >= 1 ? systemMessageKey(m.id) : QString();
        out[QStringLiteral("actorId")] = double(m.userId);
        out[QStringLiteral("targetId")] = double(m.forwardFromUserId);
        out[QStringLiteral("needsTargetName")] =
            line.has_value() && names.value(m.forwardFromUserId).trimmed().isEmpty();
        return out;
    }
    const GroupChatBubbleContent c = GroupChatBubbleContent::of(m, userId);
    out[QStringLiteral("isMine")] = c.own;
    out[QStringLiteral("badge")] = c.badge;
    out[QStringLiteral("badgeAdmin")] = m.userGroup == 1;
    // The header line's texts go through the dictionaries: the server names
    // some authors with the app's own words.
    out[QStringLiteral("authorName")] = translateText(m.userName);
    out[QStringLiteral("authorTitle")] = translateText(m.authorTitle.trimmed());
    const QString avatar = m.userAvatar.value_or(QString()).trimmed();
    out[QStringLiteral("avatarUrl")] =
        avatar.isEmpty() ? QString() : normalizeMediaUrl(siteUrlWithAvatarCacheBust(avatar).value_or(avatar));
    const std::optional<QString> decoration = decorKeyOrNull(Json(m.profileAvatarKey.toStdString()));
    out[QStringLiteral("decorationPath")] =
        decoration ? profileAvatarAssetPath(*decoration).value_or(QString()) : QString();
    const std::optional<QString> frame = authorFrameKey(m, yearMonth);
    out[QStringLiteral("framePath")] = frame ? profileFrameAssetPath(*frame).value_or(QString()) : QString();
    out[QStringLiteral("hasReply")] = m.reply.has_value();
    if (m.reply) {
        out[QStringLiteral("replyId")] = double(m.reply->id);
        out[QStringLiteral("replyAuthor")] = m.reply->userName;
        out[QStringLiteral("replyExcerpt")] = messageExcerpt(m.reply->text, kReplyExcerptLength);
    }
    out[QStringLiteral("forwarded")] = c.forwarded;
    out[QStringLiteral("forwardTitle")] = forwardedHeaderTitle(m.forwardFromUserId, names);
    out[QStringLiteral("needsForwardName")] =
        c.forwarded && m.forwardFromUserId >= 1 && names.value(m.forwardFromUserId).trimmed().isEmpty();
    out[QStringLiteral("forwardUserId")] = double(m.forwardFromUserId);
    const QString forwardText = c.forwardText.trimmed().isEmpty() ? translateText(QStringLiteral("Сообщение"))
                                                                  : c.forwardText;
    out[QStringLiteral("forwardHtml")] = linkifiedMessageHtml(forwardText);
    QVariantList items;
    int photo = 0;
    for (const PmAttachment& a : c.items) {
        QVariantList titles;
        for (const AnimeRecommendationItem& t : a.items) {
            titles << QVariantMap{{QStringLiteral("postId"), double(t.postId)},
                                  {QStringLiteral("title"), t.title},
                                  {QStringLiteral("posterUrl"), t.posterUrl},
                                  {QStringLiteral("year"), t.year}};
        }
        const bool image = a.kind == PmAttachmentKind::Image;
        items << QVariantMap{{QStringLiteral("kind"), a.kindName()},
                             {QStringLiteral("url"), a.url},
                             {QStringLiteral("name"), a.name.trimmed().isEmpty() ? translateText(QStringLiteral("Фото"))
                                                                                 : a.name},
                             {QStringLiteral("aspect"), attachmentPhotoAspect(a.width, a.height)},
                             {QStringLiteral("titles"), titles},
                             {QStringLiteral("card"), recommendationCardForView(a.items)},
                             {QStringLiteral("photoIndex"), image ? photo : -1},
                             // What the photo view needs of a temporary evening photo.
                             {QStringLiteral("mime"), a.mime},
                             {QStringLiteral("size"), double(a.size)},
                             {QStringLiteral("storage"), a.storage},
                             {QStringLiteral("mediaId"), a.mediaId},
                             {QStringLiteral("chatId"), double(a.chatId)},
                             {QStringLiteral("sessionKey"), a.sessionKey},
                             {QStringLiteral("expiresAt"), double(a.expiresAt)}};
        if (image) ++photo;
    }
    out[QStringLiteral("items")] = items;
    out[QStringLiteral("attachmentLayout")] = layoutName(c.attachmentLayout);
    out[QStringLiteral("hasText")] = !c.shownText.trimmed().isEmpty();
    out[QStringLiteral("textHtml")] = linkifiedMessageHtml(c.shownText.trimmed());
    out[QStringLiteral("plainText")] = c.shownText.trimmed();
    out[QStringLiteral("meta")] = groupMessageMetaText(m);
    out[QStringLiteral("reactions")] = m.deletedAt > 0 ? QVariantList() : reactionMaps(m.reactions);
    // A local message cannot be answered: its echo could never be matched.
    out[QStringLiteral("canReply")] = m.id >= 1 && m.deletedAt < 1;
    out[QStringLiteral("canReact")] = m.id >= 1 && m.deletedAt < 1;
    return out;
}

}  // namespace quorvinel
