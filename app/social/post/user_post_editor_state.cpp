#include "social/post/user_post_editor_state.h"

#include "core/posts/post_hashtags.h"
#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace quorvinel {

namespace {

int positiveOr(qint64 value, qint64 floor, int fallback) {
    return value >= floor ? int(std::min<qint64>(value, std::numeric_limits<int>::max())) : fallback;
}

}  // namespace

UserPostEditorState::UserPostEditorState(QObject* parent) : QObject(parent) {
    quotaLoader = [] { return UserPostApi::getUserPostQuota(UserSession::instance().currentUserId()); };
}

void UserPostEditorState::start(std::optional<UserPost> edited) {
    if (started_) return;
    started_ = true;
    if (edited) {
        title_ = edited->title;
        text_ = edited->text;
        QStringList tags;
        for (const QString& tag : edited->hashtags) tags << QStringLiteral("#") + tag;
        hashtagText_ = tags.join(u' ');
        visibility_ = edited->visibility;
        if (edited->quiz && !edited->quiz->questions.isEmpty()) {
            pollOrQuiz_ = true;
            quizMode_ = true;
            quizSeconds_ = positiveOr(edited->quiz->timerSecondsPerQuestion, 1, kDefaultQuizSeconds);
            quizAttempts_ = positiveOr(edited->quiz->maxAttempts, 1, kDefaultQuizAttempts);
            for (const UserPostQuizQuestion& q : edited->quiz->questions) {
                EditableQuizQuestion row{q.text, q.multiple, {}};
                for (const UserPostQuizOption& o : q.options) row.options.append({o.id, o.text, o.isCorrect});
                questions_.append(row);
            }
        } else if (edited->poll) {
            const UserPostPoll& poll = *edited->poll;
            pollOrQuiz_ = true;
            pollQuestion_ = poll.question;
            multiple_ = poll.multiple;
            allowChangeVote_ = poll.allowChangeVote;
            randomOrder_ = poll.randomOrder;
            quizMode_ = poll.quizMode;
            closesAt_ = poll.closesAt;
            for (const UserPostPollOption& o : poll.options) pollOptions_.append({o.id, o.text, o.isCorrect});
        }
    }
    parseHashtagInput();
    if (questions_.isEmpty() && quizMode_) questions_.append(EditableQuizQuestion{});
    if (pollOptions_.isEmpty()) pollOptions_ = {EditablePollOption{}, EditablePollOption{}};
    if (edited) {
        loading_ = false;
    } else {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadQuota();
        });
    }
    emit changed();
}

Task<void> UserPostEditorState::loadQuota() {
    QPointer<UserPostEditorState> self(this);
    const quint64 gen = ++generation_;
    std::optional<UserPostQuota> quota;
    try {
        quota = co_await quotaLoader();
    } catch (const std::exception&) {
        // Without a quota the editor lets the server decide on publishing.
    }
    if (!self || gen != self->generation_) co_return;
    self->quota_ = quota;
    self->loading_ = false;
    emit self->changed();
}

void UserPostEditorState::setHashtagText(const QString& text) {
    if (text == hashtagText_) return;
    hashtagText_ = text;
    if (started_) parseHashtagInput();
    emit changed();
}

void UserPostEditorState::parseHashtagInput() {
    if (const std::optional<QString> tidy = quorvinel::parseHashtagInput(hashtagText_)) hashtagText_ = *tidy;
}

}  // namespace quorvinel
