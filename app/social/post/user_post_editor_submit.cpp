// The editor's pictures, its poll and quiz rows, and sending.

#include "social/post/user_post_editor_state.h"

#include "core/api/api_failure_texts.h"
#include "core/posts/post_hashtags.h"

namespace quorvinel {

// --- pictures ----------------------------------------------------------------

void UserPostEditorState::pickImages() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_pickImages();
    });
}

Task<void> UserPostEditorState::_pickImages() {
    if (submitting_) co_return;
    if (pickedImages_.size() >= kMaxImages) {
        _toast(QStringLiteral("Можно выбрать не больше 3 изображений"));
        co_return;
    }
    QPointer<UserPostEditorState> self(this);
    try {
        const QList<PickedPostImage> picked = co_await pickFiles(view_, kMaxImages - int(pickedImages_.size()));
        if (!self || picked.isEmpty()) co_return;
        for (const PickedPostImage& image : picked)
            if (!image.bytes.isEmpty() && self->pickedImages_.size() < kMaxImages) self->pickedImages_ << image;
        emit self->changed();
    } catch (const std::exception& e) {
        if (self) self->_toast(apiErrorMessage(e, QStringLiteral("выбрать изображения")));
    }
}

void UserPostEditorState::removePickedImage(int index) {
    if (submitting_ || index < 0 || index >= pickedImages_.size()) return;
    pickedImages_.removeAt(index);
    emit changed();
}

void UserPostEditorState::dropCurrentMedia() {
    if (submitting_ || !edited_) return;
    removeCurrentMedia_ = true;
    emit changed();
}

// --- the poll and quiz section -------------------------------------------------

void UserPostEditorState::setExtrasEnabled(bool on) {
    if (submitting_ || on == pollOrQuiz_) return;
    pollOrQuiz_ = on;
    if (on && quizMode_ && questions_.isEmpty()) {
        questions_ << EditableQuizQuestion::blank();
        emit rowsChanged();
    }
    emit changed();
}

void UserPostEditorState::setQuizMode(bool on) {
    if (submitting_ || on == quizMode_) return;
    quizMode_ = on;
    if (on && questions_.isEmpty()) {
        questions_ << EditableQuizQuestion::blank();
        emit rowsChanged();
    }
    emit changed();
}

#define EDITOR_FLAG_SETTER(name, member)        \
    void UserPostEditorState::name(bool on) {   \
        if (submitting_ || on == member) return; \
        member = on;                            \
        emit changed();                         \
    }
EDITOR_FLAG_SETTER(setPollMultiple, multiple_)
EDITOR_FLAG_SETTER(setPollAllowChangeVote, allowChangeVote_)
EDITOR_FLAG_SETTER(setPollRandomOrder, randomOrder_)
#undef EDITOR_FLAG_SETTER

void UserPostEditorState::setQuizTimerSeconds(int seconds) {
    if (submitting_) return;
    quizSeconds_ = seconds < 0 ? kDefaultQuizSeconds : seconds;
    emit changed();
}

void UserPostEditorState::setQuizMaxAttempts(int attempts) {
    if (submitting_) return;
    quizAttempts_ = attempts < 1 ? kDefaultQuizAttempts : attempts;
    emit changed();
}

QVariantList UserPostEditorState::pollOptionRows() const {
    QVariantList rows;
    for (const EditablePollOption& o : pollOptions_)
        rows << QVariantMap{{QStringLiteral("id"), double(o.id)}, {QStringLiteral("text"), o.text}};
    return rows;
}

QVariantList UserPostEditorState::questionRows() const {
    QVariantList rows;
    for (const EditableQuizQuestion& q : questions_) {
        QVariantList answers;
        for (const EditablePollOption& a : q.options)
            answers << QVariantMap{{QStringLiteral("text"), a.text}, {QStringLiteral("correct"), a.correct}};
        rows << QVariantMap{{QStringLiteral("text"), q.text}, {QStringLiteral("answers"), answers}};
    }
    return rows;
}

void UserPostEditorState::setPollOptionText(int index, const QString& text) {
    if (submitting_ || index < 0 || index >= pollOptions_.size()) return;
    pollOptions_[index].text = text;
}

void UserPostEditorState::addPollOption() {
    if (submitting_ || pollOptions_.size() >= kMaxPollOptions) return;
    pollOptions_ << EditablePollOption{};
    emit rowsChanged();
}

void UserPostEditorState::removePollOption(int index) {
    if (submitting_ || pollOptions_.size() <= 2 || index < 0 || index >= pollOptions_.size()) return;
    pollOptions_.removeAt(index);
    emit rowsChanged();
}

void UserPostEditorState::addQuestion() {
    if (submitting_ || questions_.size() >= kMaxQuestions) return;
    questions_ << EditableQuizQuestion::blank();
    emit rowsChanged();
}

void UserPostEditorState::removeQuestion(int index) {
    if (submitting_ || questions_.size() <= 1 || index < 0 || index >= questions_.size()) return;
    questions_.removeAt(index);
    emit rowsChanged();
}

void UserPostEditorState::setQuestionText(int index, const QString& text) {
    if (submitting_ || index < 0 || index >= questions_.size()) return;
    questions_[index].text = text;
}

void UserPostEditorState::addAnswer(int question) {
    if (submitting_ || question < 0 || question >= questions_.size()) return;
    if (questions_[question].options.size() >= kMaxAnswers) return;
    questions_[question].options << EditablePollOption{};
    emit rowsChanged();
}

void UserPostEditorState::removeAnswer(int question, int answer) {
    if (submitting_ || question < 0 || question >= questions_.size()) return;
    QList<EditablePollOption>& answers = questions_[question].options;
    if (answers.size() <= 2 || answer < 0 || answer >= answers.size()) return;
    answers.removeAt(answer);
    emit rowsChanged();
}

void UserPostEditorState::setAnswerText(int question, int answer, const QString& text) {
    if (submitting_ || question < 0 || question >= questions_.size()) return;
    if (answer < 0 || answer >= questions_[question].options.size()) return;
    questions_[question].options[answer].text = text;
}

void UserPostEditorState::setAnswerCorrect(int question, int answer, bool correct) {
    if (submitting_ || question < 0 || question >= questions_.size()) return;
    if (answer < 0 || answer >= questions_[question].options.size()) return;
    questions_[question].options[answer].correct = correct;
}

void UserPostEditorState::setDeadline(const QDate& date, int hour, int minute) {
    if (submitting_ || !date.isValid()) return;
    // Today's earlier hour is taken as picked; the server closes the poll at once.
    closesAt_ = QDateTime(date, QTime(qBound(0, hour, 23), qBound(0, minute, 59)));
    hasDeadline_ = true;
    emit changed();
}

void UserPostEditorState::clearDeadline() {
    if (submitting_) return;
    hasDeadline_ = false;
    closesAt_.reset();
    emit changed();
}

// --- sending -----------------------------------------------------------------

void UserPostEditorState::submit() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_submit();
    });
}

Task<void> UserPostEditorState::_submit() {
    const qint64 userId = me();
    if (userId <= 0 || submitting_ || finished_) co_return;
    UserPostSubmission s;
    s.userId = userId;
    s.title = title_.trimmed();
    s.text = normalizePostText(text_);
    s.visibility = visibility_;
    s.hashtags = splitPostHashtags(hashtagText_);
    for (const QString& tag : s.hashtags) {
        if (!isValidPostHashtag(tag)) {
            _toast(QStringLiteral("Хэштег должен быть одним словом на русском, украинском или английском, можно с "
                                  "цифрами, максимум 20 символов"));
            co_return;
        }
    }
    if (pollOrQuiz_) {
        const BuiltPayload built =
            quizMode_ ? buildQuizPayload(questions_, quizSeconds_, quizAttempts_)
                      : buildPollPayload({pollQuestion_, pollOptions_, multiple_, allowChangeVote_, randomOrder_,
                                          hasDeadline_ ? closesAt_ : std::nullopt});
        if (!built.map) {
            _toast(built.toast);
            co_return;
        }
        (quizMode_ ? s.quiz : s.poll) = built.map;
    }
    if (s.text.trimmed().isEmpty() && pickedImages_.isEmpty() && !showsCurrentMedia() && !s.poll && !s.quiz) {
        _toast(QStringLiteral("Введите текст поста, выберите изображение или добавьте опрос/викторину"));
        co_return;
    }
    if (!edited_) {
        if (const std::optional<QString> refusal = quotaRefusal(quota_.value_or(UserPostQuota{}))) {
            _toast(*refusal);
            co_return;
        }
    }
    for (int i = 0; i < pickedImages_.size(); ++i) s.attachments.push_back(postAttachmentMap(pickedImages_[i], i + 1));
    if (edited_) {
        s.postId = edited_->id;
        s.replaceMedia = !pickedImages_.isEmpty() || removeCurrentMedia_;
        s.clearPoll = edited_->poll.has_value() && !(pollOrQuiz_ && !quizMode_);
        s.clearQuiz = edited_->quiz.has_value() && !(pollOrQuiz_ && quizMode_);
    }
    submitting_ = true;
    emit changed();
    QPointer<UserPostEditorState> self(this);
    const bool isNew = !edited_;
    try {
        const UserPost saved = co_await send(std::move(s));
        if (!self) co_return;
        self->submitting_ = false;
        self->finished_ = true;
        emit self->changed();
        emit self->finished(QVariant::fromValue(saved));
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        self->_toast(apiErrorMessage(e, isNew ? QStringLiteral("опубликовать пост") : QStringLiteral("обновить пост")));
    }
    self->submitting_ = false;
    emit self->changed();
}

}  // namespace quorvinel
