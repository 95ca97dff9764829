#pragma once

// The records of users' posts: the post with its images, poll and quiz, a
// comment, what a comment call returns and the weekly publishing quota.
// Readers are total: a missing, null or odd scalar gives the field's default,
// so a reply from an older or newer server still shows.

#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

struct UserPostMedia {
    QString url;
    QString thumbUrl;
    qint64 width = 0;
    qint64 height = 0;

    static UserPostMedia fromJson(const Json& map);
    // The thumbnail when there is one, else the picture itself.
    QString previewUrl() const;
    bool operator==(const UserPostMedia&) const = default;
};

struct UserPostPollOption {
    qint64 id = 0;
    QString text;
    qint64 votesCount = 0;
    bool isCorrect = false;

    static UserPostPollOption fromJson(const Json& map);
    bool operator==(const UserPostPollOption&) const = default;
};

struct UserPostPoll {
    QString question;
    bool multiple = false;
    bool allowChangeVote = false;
    bool randomOrder = false;
    bool quizMode = false;
    bool isClosed = false;
    bool hasVoted = false;
    qint64 totalVotes = 0;
    std::optional<QDateTime> closesAt;
    QList<qint64> myOptionIds;
    QList<UserPostPollOption> options;

    static UserPostPoll fromJson(const Json& map);
    // Ids (1 or more) of the options marked correct, in option order.
    QList<qint64> correctOptionIds() const;
    bool operator==(const UserPostPoll&) const = default;
};

struct UserPostQuizOption {
    qint64 id = 0;
    QString text;
    bool isCorrect = false;

    static UserPostQuizOption fromJson(const Json& map);
    bool operator==(const UserPostQuizOption&) const = default;
};

struct UserPostQuizQuestion {
    qint64 index = 0;
    qint64 total = 0;
    QString text;
    bool multiple = false;
    QList<UserPostQuizOption> options;

    static UserPostQuizQuestion fromJson(const Json& map);
    bool operator==(const UserPostQuizQuestion&) const = default;
};

struct UserPostQuizAttempt {
    UserProfile user;
    qint64 correctAnswersCount = 0;
    qint64 answeredQuestionsCount = 0;
    qint64 totalQuestions = 0;
    qint64 durationSeconds = 0;

    static UserPostQuizAttempt fromJson(const Json& map);
    bool operator==(const UserPostQuizAttempt&) const = default;
};

// A quiz together with the signed-in user's progress in it.
struct UserPostQuiz {
    bool enabled = true;
    qint64 questionsCount = 0;
    qint64 timerSecondsPerQuestion = 0;
    qint64 maxAttempts = 0;
    qint64 attemptsLeft = 0;
    qint64 bestScore = 0;
    QString lastStatus;
    QString lastFailReason;
    bool canStart = false;
    bool hasActiveAttempt = false;
    qint64 activeAttemptId = 0;
    qint64 activeQuestionIndex = 0;
    qint64 maxErrorsAllowed = 2;
    qint64 wrongAnswersCount = 0;
    std::optional<QDateTime> questionDeadlineAt;
    std::optional<UserPostQuizQuestion> currentQuestion;
    QList<UserPostQuizQuestion> questions;
    QList<UserPostQuizAttempt> topUsers;
    QList<UserPostQuizAttempt> failedUsers;

    static UserPostQuiz fromJson(const Json& map);
    bool operator==(const UserPostQuiz&) const = default;
};

struct UserPost {
    qint64 id = 0;
    UserProfile author;
    QString title;
    QString text;
    QString excerpt;
    QString visibility = QStringLiteral("friends");
    QStringList hashtags;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    qint64 commentsCount = 0;
    qint64 viewsCount = 0;
    qint64 reactionsCount = 0;
    qint64 likesCount = 0;
    qint64 dislikesCount = 0;
    QString myReaction;
    bool isOwn = false;
    bool canEdit = false;
    std::optional<QDateTime> editUntilAt;
    QList<UserPostMedia> media;
    std::optional<UserPostPoll> poll;
    std::optional<UserPostQuiz> quiz;

    static UserPost fromJson(const Json& map);

    // A poll with a question and at least two answers.
    bool hasShowablePoll() const;
    // A copy with the comment count and/or the quiz replaced.
    UserPost copyWith(std::optional<qint64> commentsCount, std::optional<UserPostQuiz> quiz = std::nullopt) const;

    bool operator==(const UserPost&) const = default;
};

struct UserPostComment {
    qint64 id = 0;
    qint64 parentId = 0;
    UserProfile author;
    QString text;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    bool isOwn = false;
    bool isPostAuthor = false;
    bool canEdit = false;
    bool canDelete = false;

    static UserPostComment fromJson(const Json& map);
    bool operator==(const UserPostComment&) const = default;
};

// What adding or changing a comment returns.
struct UserPostCommentResult {
    UserPostComment comment;
    std::optional<UserPost> post;
    bool operator==(const UserPostCommentResult&) const = default;
};

// The signed-in user's weekly publishing quota.
struct UserPostQuota {
    bool allowed = false;
    qint64 weeklyLimit = 0;
    qint64 createdThisWeek = 0;
    qint64 remainingThisWeek = 0;
    std::optional<QDateTime> weekStartsAt;
    std::optional<QDateTime> weekEndsAt;
    QString statusLabel;
    QString reason;

    static UserPostQuota fromJson(const Json& map);
    bool operator==(const UserPostQuota&) const = default;
};

}  // namespace quorvinel

// Pages carry posts to QML and back.
Q_DECLARE_METATYPE(quorvinel::UserPost)
Q_DECLARE_METATYPE(QList<quorvinel::UserPost>)
Q_DECLARE_METATYPE(quorvinel::UserPostQuiz)
