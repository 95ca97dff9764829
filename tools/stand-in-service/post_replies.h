#pragma once

#include "fixture_replies.h"

#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standin {

// Users' posts kept in memory and computed on every call: "getFriendsFeed"
// (with its filters), "getFriendsCounters", "getUserPostDetails", "createUserPost", "updateUserPost",
// "getUserPostQuota", "setUserPostReaction", "voteUserPostPoll",
// "getUserPostComments", "addUserPostComment", "updateUserPostComment",
// "deleteUserPostComment", "reportUserPost", "deleteUserPost",
// "getUserPostQuizState", "startUserPostQuiz" and
// "answerUserPostQuizQuestion".
//
// Twenty-five posts to start with, among them a friend's text post with
// hashtags, one with pictures (the stand-in's posters), a poll, a quiz of
// three questions, the demo account's own post, a site-wide post with a link
// and an administrator's post with six pictures. Pictures sent with a post
// are kept and served under /uploads/posts/; a quiz question times out on
// the stand-in's clock. Every call names
// one of the stand-in's accounts by "user_id" and "user_hash"; only a post's
// author changes or deletes it. None for other methods and under any fault
// switch (which then apply as usual).
class PostStandIn {
public:
    using Clock = std::function<long long()>;  // Unix seconds

    PostStandIn();
    void setClock(Clock clock);
    void reset();

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);
    // A picture sent with a post: its bytes and MIME type, by its address
    // ("/uploads/posts/<post>-<n>.<ext>").
    std::optional<std::pair<QByteArray, QByteArray>> upload(const QString& path) const;
    static bool isPostMethod(const std::string& method);

private:
    struct Comment {
        long long id = 0, parentId = 0, userId = 0, createdAt = 0, updatedAt = 0;
        std::string text;
    };
    struct Attempt {
        long long id = 0, userId = 0, questionIndex = 0, correct = 0, wrong = 0, startedAt = 0, finishedAt = 0;
        std::string status;  // "active", "passed", "failed", "timeout"
        std::string failReason;  // "too_many_errors", "timeout"
        long long deadline = 0;  // the current question's, 0 without a timer
    };
    struct Post {
        long long id = 0, authorId = 0, createdAt = 0, updatedAt = 0, views = 0;
        std::string title, text, visibility = "public";
        std::vector<std::string> hashtags;
        Json media = Json::array();
        Json poll;  // null when none; options carry "id", "text", "is_correct"
        Json quiz;  // null when none; "questions" with "options" carrying "is_correct"
        std::map<long long, std::string> reactions;
        std::map<long long, std::vector<long long>> votes;
        std::vector<Comment> comments;
        std::vector<Attempt> attempts;
    };

    long long now() const;
    Json answer(const std::string& method, const Json& request, long long userId);
    Json feed(const Json& request, long long userId) const;
    void addFeedPosts(long long t);
    Json savePost(const Json& request, long long userId, Post* existing);
    Json quizState(const Post& post, long long userId) const;
    Json answerQuiz(Post& post, const Json& request, long long userId);
    // Ends the active attempts whose question time ran out on the server's clock.
    void expireAttempts(Post& post);
    long long questionDeadline(const Post& post) const;

    Post* findPost(long long id);
    Json postJson(const Post& post, long long viewerId) const;
    Json pollJson(const Post& post, long long viewerId) const;
    Json commentJson(const Post& post, const Comment& comment, long long viewerId) const;
    static Json userJson(long long userId);

    Clock clock_;
    std::vector<Post> posts_;  // newest first
    long long nextPostId_ = 0, nextCommentId_ = 0, nextAttemptId_ = 0;
    std::map<QString, std::pair<QByteArray, QByteArray>> uploads_;
};

}  // namespace standin
