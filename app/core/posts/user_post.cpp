#include "core/posts/user_post.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

namespace quorvinel {
namespace {

// null or absent → ""; otherwise the value's text form, as sent.
QString postText(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }
QString postTrimmed(const Json& value) { return trimmedText(postText(value)); }

// A user object that is absent, null or (mended) not a map at all reads as
// an empty one: one odd author must not fail a whole feed page.
UserProfile postUser(const Json& value) {
    return UserProfile::fromJson(value.is_object() ? value : Json::object());
}

template <class T>
QList<T> postList(const Json& value) {
    QList<T> out;
    if (!value.is_array()) return out;
    for (const Json& element : value)
        if (element.is_object()) out << T::fromJson(element);
    return out;
}

template <class T>
std::optional<T> postNested(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return T::fromJson(value);
}

QStringList postHashtagsOf(const Json& value) {
    QStringList tags;
    if (!value.is_array()) return tags;
    for (const Json& element : value) {
        const QString tag = postTrimmed(element);
        if (tag.isEmpty() || tags.contains(tag, Qt::CaseSensitive)) continue;
        tags << tag;
        if (tags.size() >= 5) break;
    }
    return tags;
}

}  // namespace

UserPostMedia UserPostMedia::fromJson(const Json& map) {
    UserPostMedia media;
    media.url = postTrimmed(jsonValueAt(map, "url"));
    media.thumbUrl = postTrimmed(firstNonNullValue(map, {"thumb_url", "thumbUrl"}));
    media.width = parseIntOr(jsonValueAt(map, "width"), 0);
    media.height = parseIntOr(jsonValueAt(map, "height"), 0);
    return media;
}

QString UserPostMedia::previewUrl() const {
    const QString thumb = trimmedText(thumbUrl);
    return thumb.isEmpty() ? trimmedText(url) : thumb;
}

UserPostPollOption UserPostPollOption::fromJson(const Json& map) {
    UserPostPollOption option;
    option.id = parseIntOr(jsonValueAt(map, "id"), 0);
    option.text = postText(jsonValueAt(map, "text"));
    option.votesCount = parseIntOr(firstNonNullValue(map, {"votes_count", "votes"}), 0);
    option.isCorrect = parseBoolOr(jsonValueAt(map, "is_correct"), false);
    return option;
}

UserPostPoll UserPostPoll::fromJson(const Json& map) {
    UserPostPoll poll;
    poll.question = postText(jsonValueAt(map, "question"));
    poll.multiple = parseBoolOr(jsonValueAt(map, "multiple"), false);
    poll.allowChangeVote = parseBoolOr(jsonValueAt(map, "allow_change_vote"), false);
    poll.randomOrder = parseBoolOr(jsonValueAt(map, "random_order"), false);
    poll.quizMode = parseBoolOr(firstNonNullValue(map, {"quiz_mode", "is_quiz"}), false);
    poll.isClosed = parseBoolOr(jsonValueAt(map, "is_closed"), false);
    poll.hasVoted = parseBoolOr(jsonValueAt(map, "has_voted"), false);
    poll.totalVotes = parseIntOr(jsonValueAt(map, "total_votes"), 0);
    poll.closesAt = dateTimeFromUnixSeconds(jsonValueAt(map, "closes_at"));
    if (const Json& ids = jsonValueAt(map, "my_option_ids"); ids.is_array()) {
        for (const Json& id : ids) {
            const qint64 n = parseIntOr(id, 0);
            if (n >= 1) poll.myOptionIds << n;
        }
    }
    poll.options = postList<UserPostPollOption>(jsonValueAt(map, "options"));
    return poll;
}

QList<qint64> UserPostPoll::correctOptionIds() const {
    QList<qint64> ids;
    for (const UserPostPollOption& option : options)
        if (option.isCorrect && option.id >= 1) ids << option.id;
    return ids;
}

UserPostQuizOption UserPostQuizOption::fromJson(const Json& map) {
    UserPostQuizOption option;
    option.id = parseIntOr(jsonValueAt(map, "id"), 0);
    option.text = postTrimmed(jsonValueAt(map, "text"));
    option.isCorrect = parseBoolOr(jsonValueAt(map, "is_correct"), false);
    return option;
}

UserPostQuizQuestion UserPostQuizQuestion::fromJson(const Json& map) {
    UserPostQuizQuestion question;
    question.index = parseIntOr(jsonValueAt(map, "index"), 0);
    question.total = parseIntOr(jsonValueAt(map, "total"), 0);
    question.text = postTrimmed(jsonValueAt(map, "text"));
    question.multiple = parseBoolOr(jsonValueAt(map, "multiple"), false);
    question.options = postList<UserPostQuizOption>(jsonValueAt(map, "options"));
    return question;
}

UserPostQuizAttempt UserPostQuizAttempt::fromJson(const Json& map) {
    UserPostQuizAttempt attempt;
    attempt.user = postUser(jsonValueAt(map, "user"));
    attempt.correctAnswersCount = parseIntOr(jsonValueAt(map, "correct_answers_count"), 0);
    attempt.answeredQuestionsCount =
        parseIntOr(jsonValueAt(map, "answered_questions_count"), attempt.correctAnswersCount);
    attempt.totalQuestions = parseIntOr(jsonValueAt(map, "total_questions"), 0);
    attempt.durationSeconds = parseIntOr(jsonValueAt(map, "duration_seconds"), 0);
    return attempt;
}

UserPostQuiz UserPostQuiz::fromJson(const Json& map) {
    UserPostQuiz quiz;
    // Absent means enabled; a value that reads as no flag at all means off.
    const Json& enabled = jsonValueAt(map, "enabled");
    quiz.enabled = enabled.is_null() || parseBoolOr(enabled, false);
    quiz.questionsCount = parseIntOr(jsonValueAt(map, "questions_count"), 0);
    quiz.timerSecondsPerQuestion = parseIntOr(jsonValueAt(map, "timer_seconds_per_question"), 0);
    quiz.maxAttempts = parseIntOr(jsonValueAt(map, "max_attempts"), 0);
    quiz.attemptsLeft = parseIntOr(jsonValueAt(map, "attempts_left"), 0);
    quiz.bestScore = parseIntOr(jsonValueAt(map, "best_score"), 0);
    quiz.lastStatus = postText(jsonValueAt(map, "last_status"));
    quiz.lastFailReason = postText(jsonValueAt(map, "last_fail_reason"));
    quiz.canStart = parseBoolOr(jsonValueAt(map, "can_start"), false);
    quiz.hasActiveAttempt = parseBoolOr(jsonValueAt(map, "has_active_attempt"), false);
    quiz.activeAttemptId = parseIntOr(jsonValueAt(map, "active_attempt_id"), 0);
    quiz.activeQuestionIndex = parseIntOr(jsonValueAt(map, "active_question_index"), 0);
    quiz.maxErrorsAllowed = parseIntOr(jsonValueAt(map, "max_errors_allowed"), 2);
    quiz.wrongAnswersCount = parseIntOr(jsonValueAt(map, "wrong_answers_count"), 0);
    quiz.questionDeadlineAt = dateTimeFromUnixSeconds(jsonValueAt(map, "question_deadline_at"));
    quiz.currentQuestion = postNested<UserPostQuizQuestion>(jsonValueAt(map, "current_question"));
    quiz.questions = postList<UserPostQuizQuestion>(jsonValueAt(map, "questions"));
    quiz.topUsers = postList<UserPostQuizAttempt>(jsonValueAt(map, "top_users"));
    quiz.failedUsers = postList<UserPostQuizAttempt>(jsonValueAt(map, "failed_users"));
    return quiz;
}

UserPost UserPost::fromJson(const Json& map) {
    UserPost post;
    post.id = parseIntOr(firstNonNullValue(map, {"id", "post_id"}), 0);
    post.author = postUser(jsonValueAt(map, "author"));
    post.title = postTrimmed(jsonValueAt(map, "title"));
    post.text = postText(jsonValueAt(map, "text"));
    post.excerpt = postText(firstNonNullValue(map, {"excerpt", "text"}));
    if (const Json& visibility = jsonValueAt(map, "visibility"); !visibility.is_null())
        post.visibility = jsonTextForm(visibility);
    post.hashtags = postHashtagsOf(jsonValueAt(map, "hashtags"));
    post.createdAt = dateTimeFromUnixSeconds(firstNonNullValue(map, {"created_at", "published_at"}));
    post.updatedAt = dateTimeFromUnixSeconds(jsonValueAt(map, "updated_at"));
    post.commentsCount = parseIntOr(firstNonNullValue(map, {"comments_count", "comm_num"}), 0);
    post.viewsCount = parseIntOr(firstNonNullValue(map, {"views_count", "views", "viewsCount"}), 0);
    post.likesCount = parseIntOr(jsonValueAt(map, "likes_count"), 0);
    post.dislikesCount = parseIntOr(jsonValueAt(map, "dislikes_count"), 0);
    post.reactionsCount = parseIntOr(jsonValueAt(map, "reactions_count"), post.likesCount + post.dislikesCount);
    post.myReaction = postTrimmed(jsonValueAt(map, "my_reaction")).toLower();
    post.isOwn = parseBoolOr(jsonValueAt(map, "is_own"), false);
    post.canEdit = parseBoolOr(jsonValueAt(map, "can_edit"), false);
    post.editUntilAt = dateTimeFromUnixSeconds(jsonValueAt(map, "edit_until_at"));
    post.media = postList<UserPostMedia>(jsonValueAt(map, "media_items"));
    post.poll = postNested<UserPostPoll>(jsonValueAt(map, "poll"));
    post.quiz = postNested<UserPostQuiz>(jsonValueAt(map, "quiz"));
    return post;
}

bool UserPost::hasShowablePoll() const {
    return poll && !trimmedText(poll->question).isEmpty() && poll->options.size() >= 2;
}

UserPost UserPost::copyWith(std::optional<qint64> newCommentsCount, std::optional<UserPostQuiz> newQuiz) const {
    UserPost copy = *this;
    if (newCommentsCount) copy.commentsCount = *newCommentsCount;
    if (newQuiz) copy.quiz = std::move(newQuiz);
    return copy;
}

UserPostComment UserPostComment::fromJson(const Json& map) {
    UserPostComment comment;
    comment.id = parseIntOr(jsonValueAt(map, "id"), 0);
    comment.parentId = parseIntOr(jsonValueAt(map, "parent_id"), 0);
    comment.author = postUser(firstNonNullValue(map, {"user", "author"}));
    comment.text = postText(jsonValueAt(map, "text"));
    comment.createdAt = dateTimeFromUnixSeconds(jsonValueAt(map, "created_at"));
    comment.updatedAt = dateTimeFromUnixSeconds(jsonValueAt(map, "updated_at"));
    comment.isOwn = parseBoolOr(jsonValueAt(map, "is_own"), false);
    comment.isPostAuthor = parseBoolOr(jsonValueAt(map, "is_post_author"), false);
    comment.canEdit = parseBoolOr(jsonValueAt(map, "can_edit"), false);
    comment.canDelete = parseBoolOr(jsonValueAt(map, "can_delete"), false);
    return comment;
}

UserPostQuota UserPostQuota::fromJson(const Json& map) {
    UserPostQuota quota;
    quota.allowed = parseBoolOr(jsonValueAt(map, "allowed"), false);
    quota.weeklyLimit = parseIntOr(jsonValueAt(map, "weekly_limit"), 0);
    quota.createdThisWeek = parseIntOr(jsonValueAt(map, "created_this_week"), 0);
    quota.remainingThisWeek = parseIntOr(jsonValueAt(map, "remaining_this_week"), 0);
    quota.weekStartsAt = dateTimeFromUnixSeconds(jsonValueAt(map, "week_starts_at"));
    quota.weekEndsAt = dateTimeFromUnixSeconds(jsonValueAt(map, "week_ends_at"));
    quota.statusLabel = postText(jsonValueAt(map, "status_label"));
    quota.reason = postText(jsonValueAt(map, "reason"));
    return quota;
}

}  // namespace quorvinel
