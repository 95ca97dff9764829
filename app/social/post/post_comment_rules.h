#pragma once

// The post page's rules over its comments and its report flow: the threads
// of one level, where a new comment goes, the text normal form, the count
// after a change, and who may be reported.

#include "core/posts/user_post.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

struct CommentThread {
    UserPostComment comment;
    QList<UserPostComment> replies;
};

// Top-level comments in list order, each with its replies. A parent below 1
// or not in the list makes a comment top-level; a reply to a reply is shown
// under the top-level comment of its thread.
QList<CommentThread> userPostCommentThreads(const QList<UserPostComment>& comments);
// CR LF and CR become LF; the runs of LF at both ends go. None when nothing
// but white space is left.
std::optional<QString> normalizeCommentText(const QString& text);
// The parent a new comment is sent with: 0, the target's top-level id.
qint64 commentReplyParentId(const std::optional<UserPostComment>& replyTo);
// After the last comment of its thread; appended without one.
QList<UserPostComment> insertUserPostComment(QList<UserPostComment> comments, const UserPostComment& comment);
bool isCommentEdited(const UserPostComment& comment);

// Not own, and not by the administration (groups 1, 2, 3).
bool canReportUserPost(const UserPost& post);
bool canReportUserPostComment(const UserPostComment& comment);
// The refusal toast's text when reporting is not allowed; "" when it is.
QString userPostReportRefusal(const UserPost& post);
QString userPostCommentReportRefusal(const UserPostComment& comment);

struct UserPostReportReason {
    QString code;
    QString label;  // translated
};
// "insult" first, the default.
QList<UserPostReportReason> userPostReportReasons();
inline constexpr int kReportNoteMaxLength = 500;

// The picture viewer's pictures: each media item's address, or its
// preview address when the address is blank; items without either skipped.
QStringList userPostViewerUrls(const UserPost& post);
// The first page: 0 for a negative index or no pictures, at most count − 1.
int clampViewerIndex(int index, int count);

// The post with its comment count moved by `delta`, never below 0.
UserPost withCommentCountMoved(const UserPost& post, qint64 delta);

}  // namespace quorvinel
