#pragma once

// The server calls on users' posts: publishing and changing a post, the
// weekly quota, reactions, comments, reports, poll votes, quiz attempts and
// deleting. Each call sends one request and keeps no state; a refused call
// fails with the server's message or the call's own text.

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/paged_result.h"
#include "core/posts/user_post.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// `attachments` is a list of {"filename", "mime", "base64"} maps, sent only
// when not empty; `poll` and `quiz` are the builder's descriptions.
struct UserPostApi {
    static Task<UserPost> createUserPost(qint64 userId, QString title, QString text, QString visibility,
                                         QStringList hashtags, Json attachments,
                                         std::optional<Json> poll, std::optional<Json> quiz);
    static Task<UserPost> updateUserPost(qint64 userId, qint64 postId, QString title, QString text,
                                         QString visibility, bool replaceMedia, bool clearPoll, bool clearQuiz,
                                         QStringList hashtags, Json attachments,
                                         std::optional<Json> poll, std::optional<Json> quiz);
    static Task<UserPostQuota> getUserPostQuota(qint64 userId);
    // reaction: "like", "dislike", or "" to take it back.
    static Task<UserPost> setUserPostReaction(qint64 userId, qint64 postId, QString reaction);
    static Task<UserPostCommentResult> addUserPostComment(qint64 userId, qint64 postId, qint64 parentId,
                                                          QString text);
    static Task<UserPostCommentResult> updateUserPostComment(qint64 userId, qint64 commentId, QString text);
    static Task<std::optional<UserPost>> deleteUserPostComment(qint64 userId, qint64 commentId);
    static Task<void> reportUserPost(qint64 userId, qint64 postId, qint64 commentId, QString reason,
                                     QString message);
    static Task<PagedResult<UserPostComment>> getUserPostComments(qint64 userId, qint64 postId);
    static Task<UserPost> voteUserPostPoll(qint64 userId, qint64 postId, QList<qint64> optionIds);
    static Task<UserPostQuiz> getUserPostQuizState(qint64 userId, qint64 postId);
    static Task<UserPostQuiz> startUserPostQuiz(qint64 userId, qint64 postId);
    static Task<UserPostQuiz> answerUserPostQuizQuestion(qint64 userId, qint64 postId, qint64 attemptId,
                                                         QList<qint64> optionIds);
    static Task<void> deleteUserPost(qint64 userId, qint64 postId);
    // One post by its id.
    static Task<UserPost> getUserPostDetails(qint64 userId, qint64 postId);
};

}  // namespace quorvinel
