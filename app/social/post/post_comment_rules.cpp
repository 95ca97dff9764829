#include "social/post/post_comment_rules.h"

#include "social/comments/anime_comment_rules.h"

#include "core/texts/translate.h"

#include <QHash>
#include <QSet>

namespace quorvinel {
namespace {

bool administration(qint64 groupId) { return groupId == 1 || groupId == 2 || groupId == 3; }

}  // namespace

QList<CommentThread> userPostCommentThreads(const QList<UserPostComment>& comments) {
    QHash<qint64, qint64> parentOf;
    for (const UserPostComment& c : comments) parentOf.insert(c.id, c.parentId);
    // The top-level comment a comment belongs to (itself when top-level).
    const auto rootOf = [&](const UserPostComment& c) {
        qint64 id = c.id, parent = c.parentId;
        QSet<qint64> walked{id};
        while (parent >= 1 && parentOf.contains(parent) && !walked.contains(parent)) {
            walked.insert(parent);
            id = parent;
            parent = parentOf.value(parent);
        }
        return id;
    };
    QList<CommentThread> threads;
    QHash<qint64, qsizetype> threadIndex;
    QHash<qint64, QList<UserPostComment>> pending;
    for (const UserPostComment& c : comments) {
        const qint64 root = rootOf(c);
        if (root == c.id) {
            threadIndex.insert(c.id, threads.size());
            threads << CommentThread{c, {}};
        } else {
            pending[root] << c;
        }
    }
    for (CommentThread& thread : threads) thread.replies = pending.value(thread.comment.id);
    return threads;
}

std::optional<QString> normalizeCommentText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    qsizetype start = 0;
    while (start < out.size() && out.at(start) == u'\n') ++start;
    qsizetype end = out.size();
    while (end > start && out.at(end - 1) == u'\n') --end;
    out = out.mid(start, end - start);
    if (out.trimmed().isEmpty()) return std::nullopt;
    return out;
}

qint64 commentReplyParentId(const std::optional<UserPostComment>& replyTo) {
    if (!replyTo) return 0;
    return replyTo->parentId >= 1 ? replyTo->parentId : replyTo->id;
}

QList<UserPostComment> insertUserPostComment(QList<UserPostComment> comments, const UserPostComment& comment) {
    if (comment.parentId <= 0) {
        comments << comment;
        return comments;
    }
    qsizetype last = -1;
    for (qsizetype i = 0; i < comments.size(); ++i)
        if (comments.at(i).id == comment.parentId || comments.at(i).parentId == comment.parentId) last = i;
    if (last < 0) comments << comment;
    else comments.insert(last + 1, comment);
    return comments;
}

bool isCommentEdited(const UserPostComment& comment) {
    return comment.createdAt && comment.updatedAt && *comment.updatedAt > *comment.createdAt;
}

bool canReportUserPost(const UserPost& post) { return !post.isOwn && !administration(post.author.groupId); }

bool canReportUserPostComment(const UserPostComment& comment) {
    return !comment.isOwn && !administration(comment.author.groupId);
}

QString userPostReportRefusal(const UserPost& post) {
    if (canReportUserPost(post)) return {};
    return translateText(administration(post.author.groupId) ? QStringLiteral("На посты администрации нельзя отправлять жалобы")
                                                             : QStringLiteral("Нельзя пожаловаться на свой пост"));
}

QString userPostCommentReportRefusal(const UserPostComment& comment) {
    if (canReportUserPostComment(comment)) return {};
    return translateText(administration(comment.author.groupId) ? QStringLiteral("На администрацию нельзя отправлять жалобы")
                                                                : QStringLiteral("Нельзя пожаловаться на свой комментарий"));
}

// The same six reasons as a title comment's report.
QList<UserPostReportReason> userPostReportReasons() {
    QList<UserPostReportReason> out;
    for (const CommentReportReason& reason : commentReportReasons()) out.append({reason.key, translateText(reason.label)});
    return out;
}

QStringList userPostViewerUrls(const UserPost& post) {
    QStringList urls;
    for (const UserPostMedia& media : post.media) {
        if (media.previewUrl().isEmpty()) continue;
        const QString url = media.url.trimmed();
        urls << (url.isEmpty() ? media.previewUrl() : url);
    }
    return urls;
}

int clampViewerIndex(int index, int count) {
    if (count < 1 || index < 0) return 0;
    return qMin(index, count - 1);
}

UserPost withCommentCountMoved(const UserPost& post, qint64 delta) {
    return post.copyWith(qMax<qint64>(0, post.commentsCount + delta));
}

}  // namespace quorvinel
