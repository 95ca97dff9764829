#include "social/comments/anime_comment_rules.h"

#include "core/messages/message_plain_text.h"
#include "core/users/user_account.h"
#include "core/values/json_value_readers.h"
#include "social/comments/anime_comments_api.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {

QString formatCommentTime(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date()) return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("dd.MM"));
}

bool isLongCommentText(const QString& text) {
    return text.size() > kLongCommentCharacters || text.count(QLatin1Char('\n')) + 1 >= kLongCommentLines;
}

double commentAvatarRadius(bool reply) { return reply ? 21 : 25; }

double commentBodyIndent(bool reply, double screenWidth, double screenHeight) {
    if (screenWidth < 600 && screenWidth <= screenHeight) return 0;
    return 2 * commentAvatarRadius(reply) + 12;
}

bool isConfirmedComment(const AnimeComment& comment) { return comment.id >= 1 && !comment.unconfirmed; }

bool canManageComment(const AnimeComment& comment, const std::optional<UserAccount>& account) {
    if (!account || !isConfirmedComment(comment)) return false;
    return (comment.userId && *comment.userId == account->id) || account->groupId.value_or(0) == 1;
}

bool canReportComment(const AnimeComment& comment, const std::optional<UserAccount>& account) {
    if (!account || !isConfirmedComment(comment)) return false;
    if (comment.userId && *comment.userId == account->id) return false;
    return comment.groupId != 1 && comment.groupId != 2 && comment.groupId != 3;
}

bool isTooShortComment(const QString& text) {
    qsizetype visible = 0;
    for (const QChar c : text) {
        if (!c.isSpace()) ++visible;
    }
    return visible < kCommentMinimumLength;
}

QString appendMergedText(const QString& oldText, const QString& newText) {
    QString a = oldText;
    while (!a.isEmpty() && a.back().isSpace()) a.chop(1);
    const QString b = stripHtmlToText(newText).trimmed();
    if (b.isEmpty()) return a;
    if (a.isEmpty()) return b;
    return a.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n') + b;
}

QString normalizeEditedText(const QString& text) {
    static const QRegularExpression ends(QStringLiteral("^\\n+|\\n+$"));
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out.remove(ends);
}

qint64 deletedCountOf(const Json& result) {
    return readFirstIntField(result, {"deleted_count"}).value_or(1);
}

bool isMergedWrite(const AnimeCommentWriteResult& result) { return result.merged || result.mode == u"merged"; }

AnimeComment* findCommentIn(QList<AnimeComment>& list, qint64 id) {
    for (AnimeComment& comment : list) {
        if (comment.id == id) return &comment;
        if (AnimeComment* found = findCommentIn(comment.replies, id)) return found;
    }
    return nullptr;
}

QList<AnimeComment*> pathToComment(QList<AnimeComment>& list, qint64 id) {
    for (AnimeComment& comment : list) {
        if (comment.id == id) return {&comment};
        QList<AnimeComment*> below = pathToComment(comment.replies, id);
        if (!below.isEmpty()) {
            below.prepend(&comment);
            return below;
        }
    }
    return {};
}

qint64 countSubtree(const AnimeComment& comment) {
    qint64 n = 1;
    for (const AnimeComment& reply : comment.replies) n += countSubtree(reply);
    return n;
}

qint64 removeFromTree(QList<AnimeComment>& list, qint64 id) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        AnimeComment& record = list[i];
        if (record.id == id) {
            const qint64 n = countSubtree(record);
            list.removeAt(i);
            return n;
        }
        const qsizetype before = record.replies.size();
        const qint64 n = removeFromTree(record.replies, id);
        if (n <= 0) continue;
        record.totalReplies = std::max<qint64>(0, record.totalReplies - n);
        const qint64 direct = before - record.replies.size();
        if (direct > 0) {
            record.childrenCount = std::max<qint64>(0, record.childrenCount - direct);
            record.repliesOffset = std::max<qint64>(0, record.repliesOffset - direct);
        }
        record.hasMoreReplies = record.repliesOffset < record.childrenCount;
        return n;
    }
    return 0;
}

void bumpReplyCounts(const QList<AnimeComment*>& path) {
    if (path.isEmpty()) return;
    for (AnimeComment* comment : path) comment->totalReplies += 1;
    AnimeComment* parent = path.last();
    parent->childrenCount += 1;
    parent->repliesOffset += 1;
    parent->hasMoreReplies = parent->repliesOffset < parent->childrenCount;
}

void copyCommentValues(AnimeComment& target, const AnimeComment& source, bool full) {
    target.text = source.text;
    target.rawText = source.rawText;
    target.isSpoiler = source.isSpoiler;
    if (!full) return;
    target.date = source.date;
    target.rating = source.rating;
    target.voteCount = source.voteCount;
    target.likes = source.likes;
    target.dislikes = source.dislikes;
    target.userVote = source.userVote;
}

void applyVoteResult(AnimeComment& comment, const AnimeCommentVoteResult& result) {
    if (result.rating) comment.rating = *result.rating;
    if (result.voteNum) comment.voteCount = *result.voteNum;
    comment.likes = result.likesCount.value_or(derivedLikes(comment.rating, comment.voteCount));
    comment.dislikes = result.dislikesCount.value_or(derivedDislikes(comment.rating, comment.voteCount));
    comment.userVote = result.userVote.value_or(0);
}

namespace {

void collectVisible(const AnimeComment& comment, QList<VisibleReplyEntry>& out) {
    if (!comment.expanded) return;
    QList<const AnimeComment*> replies;
    for (const AnimeComment& reply : comment.replies) replies << &reply;
    std::stable_sort(replies.begin(), replies.end(), [](const AnimeComment* a, const AnimeComment* b) {
        return b->id < a->id;
    });
    for (const AnimeComment* reply : replies) {
        out << VisibleReplyEntry{reply, comment.authorName};
        collectVisible(*reply, out);
    }
}

}  // namespace

QList<VisibleReplyEntry> visibleReplies(const AnimeComment& comment) {
    QList<VisibleReplyEntry> out;
    collectVisible(comment, out);
    return out;
}

const QList<CommentReportReason>& commentReportReasons() {
    static const QList<CommentReportReason> reasons{
        {QStringLiteral("insult"), QStringLiteral("Оскорбление / травля")},
        {QStringLiteral("adult"), QStringLiteral("Материал 18+")},
        {QStringLiteral("spam"), QStringLiteral("Спам / реклама")},
        {QStringLiteral("rules"), QStringLiteral("Нарушение правил сайта")},
        {QStringLiteral("personal"), QStringLiteral("Личные данные")},
        {QStringLiteral("other"), QStringLiteral("Другое")},
    };
    return reasons;
}

}  // namespace quorvinel
