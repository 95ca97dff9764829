#include "social/post/user_post_quiz_runner_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "social/post/quiz_panel_rules.h"

namespace quorvinel {

using namespace std::chrono_literals;

namespace {

QuizRunnerServices makeDefaults() {
    QuizRunnerServices s;
    s.signedInUserId = [] { return UserSession::instance().currentUserId(); };
    s.start = [](qint64 userId, qint64 postId) { return UserPostApi::startUserPostQuiz(userId, postId); };
    s.answer = [](qint64 userId, qint64 postId, qint64 attemptId, QList<qint64> ids) {
        return UserPostApi::answerUserPostQuizQuestion(userId, postId, attemptId, std::move(ids));
    };
    s.state = [](qint64 userId, qint64 postId) { return UserPostApi::getUserPostQuizState(userId, postId); };
    s.showLeaderboard = [](QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title) {
        return showQuizLeaderboardSheet(view, std::move(quiz), std::move(subtitle), std::move(title));
    };
    s.showToast = [](QQuickItem* view, QString text) { showTextToast(view, text); };
    return s;
}

QuizRunnerServices& quizServices() { return QuizRunnerServices::instance(); }

QString scoreText(const QString& pattern, const UserPostQuiz& quiz) {
    return translateTextWith(pattern, {{QStringLiteral("score"), quiz.bestScore},
                                       {QStringLiteral("total"), quiz.questionsCount}});
}

}  // namespace

QuizRunnerServices& QuizRunnerServices::instance() {
    static QuizRunnerServices s = makeDefaults();
    return s;
}

void QuizRunnerServices::resetForTesting() { instance() = makeDefaults(); }

UserPostQuizRunnerState::UserPostQuizRunnerState(QObject* parent) : QObject(parent) {}

UserPostQuizRunnerState::~UserPostQuizRunnerState() { timer_.stop(); }

void UserPostQuizRunnerState::componentComplete() {
    if (!opened_) open(postId_, quiz_);
}

void UserPostQuizRunnerState::open(qint64 postId, UserPostQuiz quiz) {
    if (opened_) return;
    opened_ = true;
    postId_ = postId;
    quiz_ = std::move(quiz);
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_start();
    });
}

void UserPostQuizRunnerState::setPostIdValue(double id) {
    if (opened_) return;
    postId_ = qint64(id);
}

QVariant UserPostQuizRunnerState::quizValue() const { return QVariant::fromValue(quiz_); }

void UserPostQuizRunnerState::setQuizValue(const QVariant& quiz) {
    if (opened_ || !quiz.canConvert<UserPostQuiz>()) return;
    quiz_ = quiz.value<UserPostQuiz>();
}

void UserPostQuizRunnerState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

qint64 UserPostQuizRunnerState::me() const { return quizServices().signedInUserId ? quizServices().signedInUserId() : 0; }

void UserPostQuizRunnerState::_toast(const QString& text) {
    if (quizServices().showToast) quizServices().showToast(view_, text);
}

// --- start, apply, timer -----------------------------------------------------

void UserPostQuizRunnerState::retry() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_start();
    });
}

void UserPostQuizRunnerState::playAgain() {
    if (quiz_.canStart) retry();
}

Task<void> UserPostQuizRunnerState::_start() {
    QPointer<UserPostQuizRunnerState> self(this);
    const qint64 userId = me();
    if (userId <= 0) {
        starting_ = false;
        errorText_ = translateText(QStringLiteral("Требуется авторизация"));
        emit changed();
        co_return;
    }
    if (quizInProgress(quiz_)) {
        _apply(quiz_);
        co_return;
    }
    try {
        const UserPostQuiz next = co_await quizServices().start(userId, postId_);
        if (!self || self->closed_) co_return;
        self->_apply(next);
    } catch (const std::exception& e) {
        if (!self || self->closed_) co_return;
        self->starting_ = false;
        self->errorText_ = apiErrorMessage(e, QStringLiteral("запустить викторину"));
        emit self->changed();
    }
}

void UserPostQuizRunnerState::_apply(const UserPostQuiz& next) {
    timer_.stop();
    selected_.clear();
    if (quizInProgress(next)) sawActiveAttempt_ = true;
    quiz_ = next;
    starting_ = false;
    errorText_.reset();
    emit changed();
    _restartTimer();
    if (!quizInProgress(next) && sawActiveAttempt_ && !resultShown_) {
        resultShown_ = true;
        const QString title =
            translateText(quizIsPassed(next) ? QStringLiteral("Викторина завершена") : QStringLiteral("Попытка завершена"));
        const QString subtitle = scoreText(QStringLiteral("Ваш результат: {score}/{total}"), next);
        async::post([self = QPointer(this), next, title, subtitle] {
            if (!self || self->closed_ || !quizServices().showLeaderboard) return;
            [[maybe_unused]] const Task<void> shown = quizServices().showLeaderboard(self->view_, next, subtitle, title);
        });
    }
}

void UserPostQuizRunnerState::_restartTimer() {
    timer_.stop();
    if (!quizInProgress(quiz_) || !quiz_.questionDeadlineAt) {
        remaining_.reset();
        emit changed();
        return;
    }
    _tick();
    if (remaining_ && remaining_->count() > 0) timer_.start(1s, [this] { _tick(); });
}

void UserPostQuizRunnerState::_tick() {
    if (closed_ || !quiz_.questionDeadlineAt) return;
    const auto deadline = std::chrono::system_clock::time_point(
        std::chrono::milliseconds(quiz_.questionDeadlineAt->toMSecsSinceEpoch()));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() > 0) {
        remaining_ = left;
        emit changed();
        return;
    }
    timer_.stop();
    remaining_ = 0ms;
    emit changed();
    const qint64 userId = me();
    if (userId <= 0 || submitting_) return;
    const auto key = std::make_tuple(quiz_.activeAttemptId, quiz_.currentQuestion ? quiz_.currentQuestion->index : -1,
                                     quiz_.questionDeadlineAt->toMSecsSinceEpoch());
    if (reloadedTimeout_ == key) return;
    reloadedTimeout_ = key;
    launch([self = QPointer(this), userId, postId = postId_]() -> Task<void> {
        try {
            const UserPostQuiz next = co_await quizServices().state(userId, postId);
            if (!self || self->closed_) co_return;
            self->_apply(next);
        } catch (const std::exception&) {
            // The countdown stays at 00:00 until the user acts.
        }
    });
}

// --- choosing and answering ----------------------------------------------------

void UserPostQuizRunnerState::chooseOption(double optionId) {
    if (submitting_ || !quiz_.currentQuestion) return;
    const qint64 id = qint64(optionId);
    if (!quiz_.currentQuestion->multiple) {
        selected_ = {id};
    } else if (selected_.contains(id)) {
        selected_.removeAll(id);
    } else {
        selected_ << id;
    }
    emit changed();
}

void UserPostQuizRunnerState::answer() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_answer();
    });
}

Task<void> UserPostQuizRunnerState::_answer() {
    const qint64 userId = me();
    if (userId <= 0 || !quizInProgress(quiz_) || submitting_) co_return;
    if (selected_.isEmpty()) {
        _toast(QStringLiteral("Выберите хотя бы один вариант"));
        co_return;
    }
    QPointer<UserPostQuizRunnerState> self(this);
    const qint64 wrongBefore = quiz_.wrongAnswersCount;
    submitting_ = true;
    emit changed();
    try {
        const UserPostQuiz next = co_await quizServices().answer(userId, postId_, quiz_.activeAttemptId, selected_);
        if (!self || self->closed_) co_return;
        self->_apply(next);
        if (next.wrongAnswersCount > wrongBefore) {
            if (quizLastAttemptFailed(next) && next.lastFailReason == u"too_many_errors")
                self->_toast(QStringLiteral("Превышен лимит ошибок. Попробуйте пройти викторину заново."));
            else
                self->_toast(translateTextWith(QStringLiteral("Ошибка. Использовано {used} из {max}."),
                                               {{QStringLiteral("used"), next.wrongAnswersCount},
                                                {QStringLiteral("max"), next.maxErrorsAllowed}}));
        }
    } catch (const std::exception& e) {
        if (!self || self->closed_) co_return;
        self->_toast(apiErrorMessage(e, QStringLiteral("отправить ответ")));
    }
    self->submitting_ = false;
    emit self->changed();
}

void UserPostQuizRunnerState::openRating() {
    if (!quizServices().showLeaderboard) return;
    [[maybe_unused]] const Task<void> shown =
        quizServices().showLeaderboard(view_, quiz_, scoreText(QStringLiteral("Лучший результат: {score}/{total}"), quiz_),
                                   translateText(QStringLiteral("Рейтинг викторины")));
}

void UserPostQuizRunnerState::close() {
    if (closed_) return;
    closed_ = true;
    timer_.stop();
    emit finished(QVariant::fromValue(quiz_));
}

// --- what the page shows -----------------------------------------------------

QVariantMap UserPostQuizRunnerState::questionMap() const {
    if (!quiz_.currentQuestion) return {};
    const UserPostQuizQuestion& q = *quiz_.currentQuestion;
    const qint64 current = q.index < 1 ? 1 : q.index;
    const qint64 total = q.total < 1 ? quiz_.questionsCount : q.total;
    QVariantList options;
    for (const UserPostQuizOption& o : q.options)
        options << QVariantMap{{QStringLiteral("id"), double(o.id)},
                               {QStringLiteral("text"), translateText(o.text)},
                               {QStringLiteral("selected"), selected_.contains(o.id)}};
    return {{QStringLiteral("title"), translateTextWith(QStringLiteral("Вопрос {current} из {total}"),
                                                        {{QStringLiteral("current"), current},
                                                         {QStringLiteral("total"), total}})},
            {QStringLiteral("current"), double(current)},
            {QStringLiteral("segments"), quizRunnerSegments(total)},
            {QStringLiteral("text"), translateText(q.text)},
            {QStringLiteral("multiple"), q.multiple},
            {QStringLiteral("options"), options},
            {QStringLiteral("nextLabel"), translateText(current < total ? QStringLiteral("Следующий")
                                                                        : QStringLiteral("Завершить"))},
            {QStringLiteral("canAnswer"), !selected_.isEmpty() && !submitting_}};
}

QString UserPostQuizRunnerState::countdown() const {
    if (quiz_.timerSecondsPerQuestion <= 0) return translateText(QStringLiteral("Без таймера"));
    return formatQuizRemaining(remaining_);
}

QString UserPostQuizRunnerState::errorsPill() const {
    return translateTextWith(QStringLiteral("Ошибки {used}/{max}"), {{QStringLiteral("used"), quiz_.wrongAnswersCount},
                                                                    {QStringLiteral("max"), quiz_.maxErrorsAllowed}});
}

QVariantMap UserPostQuizRunnerState::statusMap() const {
    const bool passed = quizIsPassed(quiz_);
    const bool failed = quizLastAttemptFailed(quiz_);
    const QString title = passed                          ? QStringLiteral("Викторина уже пройдена")
                          : failed                        ? QStringLiteral("Попытка завершена")
                          : quizAttemptsExhausted(quiz_) ? QStringLiteral("Попытки закончились")
                                                          : QStringLiteral("Можно начинать");
    QString detail;
    if (failed && quiz_.lastFailReason == u"too_many_errors")
        detail = translateText(QStringLiteral("Вы превысили лимит ошибок. Попробуйте пройти викторину заново."));
    else if (failed && quiz_.lastFailReason == u"timeout")
        detail = translateText(QStringLiteral("Время на ответ истекло. Попробуйте ещё раз."));
    else
        detail = scoreText(QStringLiteral("Лучший результат: {score}/{total}"), quiz_);
    const QStringList chips = {
        translateTextWith(QStringLiteral("Вопросов: {count}"), {{QStringLiteral("count"), quiz_.questionsCount}}),
        translateTextWith(QStringLiteral("Ошибки: {used}/{max}"), {{QStringLiteral("used"), quiz_.wrongAnswersCount},
                                                                    {QStringLiteral("max"), quiz_.maxErrorsAllowed}}),
        translateTextWith(QStringLiteral("Попыток: {left}/{max}"), {{QStringLiteral("left"), quiz_.attemptsLeft},
                                                                     {QStringLiteral("max"), quiz_.maxAttempts}})};
    return {{QStringLiteral("passed"), passed},
            {QStringLiteral("title"), translateText(title)},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("chips"), chips},
            {QStringLiteral("canStart"), quiz_.canStart},
            {QStringLiteral("primaryLabel"),
             translateText(quiz_.canStart ? QStringLiteral("Играть снова") : QStringLiteral("Рейтинг"))}};
}

}  // namespace quorvinel

#include "moc_user_post_quiz_runner_state.cpp"
