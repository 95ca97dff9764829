// The post page's poll card with voting, and its quiz card with the runner
// and the leaderboard.

#include "social/post/user_post_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/texts/translate.h"
#include "social/post/post_poll_rules.h"
#include "social/post/quiz_panel_rules.h"

#include "core/async/clock.h"

namespace quorvinel {
namespace {

UserPostScreenServices& calls() { return UserPostScreenServices::instance(); }

QString scoreLine(const UserPostQuiz& quiz) {
    return translateTextWith(QStringLiteral("Лучший результат: {score}/{total}"),
                             {{QStringLiteral("score"), quiz.bestScore}, {QStringLiteral("total"), quiz.questionsCount}});
}

QString ratio(qint64 a, qint64 b) { return QStringLiteral("%1/%2").arg(a).arg(b); }

}  // namespace

// --- poll ----------------------------------------------------------------------

QVariantMap UserPostScreenState::pollCard() const {
    if (!post_.hasShowablePoll()) return {};
    const UserPostPoll& poll = *post_.poll;
    const PollFlags f = pollFlags(poll, pollVoteBusy_);
    QStringList chips;
    if (poll.quizMode) chips << translateText(QStringLiteral("Викторина"));
    if (poll.multiple) chips << translateText(QStringLiteral("Несколько ответов"));
    if (poll.closesAt)
        chips << translateTextWith(QStringLiteral("До {date}"),
                                   {{QStringLiteral("date"),
                                     formatPollDeadline(poll.closesAt, appLanguage(), clock::localNow().date())}});
    if (poll.isClosed) chips << translateText(QStringLiteral("Закрыт"));
    QVariantList options;
    for (const UserPostPollOption& o : poll.options) {
        const bool selected = selectedPollOptionIds_.contains(o.id);
        const bool shownCorrect = f.reveal && o.isCorrect;
        const bool wrongPick = f.reveal && selected && !o.isCorrect;
        options << QVariantMap{
            {QStringLiteral("id"), double(o.id)},
            {QStringLiteral("text"), o.text},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("enabled"), f.interactive},
            {QStringLiteral("showResults"), f.resultsVisible},
            {QStringLiteral("reveal"), f.reveal},
            {QStringLiteral("shownCorrect"), shownCorrect},
            {QStringLiteral("wrongPick"), wrongPick},
            {QStringLiteral("fraction"), pollOptionFraction(o.votesCount, poll.totalVotes)},
            {QStringLiteral("result"), QStringLiteral("%1 · %2%").arg(o.votesCount).arg(pollOptionPercent(o.votesCount, poll.totalVotes))}};
    }
    const bool ok = pollAnsweredCorrectly(poll);
    return {{QStringLiteral("question"), translateText(poll.question)},
            {QStringLiteral("chips"), chips},
            {QStringLiteral("multiple"), poll.multiple},
            {QStringLiteral("options"), options},
            {QStringLiteral("showButton"), !f.closed && !f.changeLocked},
            {QStringLiteral("buttonLabel"), translateText(f.voted ? QStringLiteral("Обновить голос") : QStringLiteral("Голосовать"))},
            {QStringLiteral("lockedText"), f.voted && !poll.allowChangeVote ? translateText(QStringLiteral("Голос уже принят")) : QString()},
            {QStringLiteral("totalLabel"), translateTextWith(QStringLiteral("Голосов: {count}"), {{QStringLiteral("count"), poll.totalVotes}})},
            {QStringLiteral("verdict"), !f.reveal ? QString()
                                        : translateText(ok ? QStringLiteral("Ответ верный") : QStringLiteral("Есть ошибки в ответе"))},
            {QStringLiteral("verdictOk"), ok},
            {QStringLiteral("busy"), pollVoteBusy_}};
}

void UserPostScreenState::togglePollOption(double optionId) {
    if (!post_.poll || pollVoteBusy_ || post_.poll->isClosed) return;
    if (post_.poll->hasVoted && !post_.poll->allowChangeVote) return;
    selectedPollOptionIds_ = togglePollSelection(selectedPollOptionIds_, qint64(optionId), post_.poll->multiple);
    ++revision_;
    emit changed();
}

void UserPostScreenState::submitPollVote() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_submitPollVote();
    });
}

Task<void> UserPostScreenState::_submitPollVote() {
    const qint64 userId = me();
    if (userId < 1) co_return;
    if (post_.id < 1 || !post_.poll || pollVoteBusy_ || post_.poll->isClosed) co_return;
    if (selectedPollOptionIds_.isEmpty()) {
        _toast(QStringLiteral("Выберите вариант ответа"));
        co_return;
    }
    if (post_.poll->hasVoted && !post_.poll->allowChangeVote) {
        _toast(QStringLiteral("Изменение голоса запрещено"));
        co_return;
    }
    QPointer<UserPostScreenState> self(this);
    pollVoteBusy_ = true;
    emit changed();
    try {
        const UserPost updated = co_await calls().votePoll(userId, post_.id, selectedPollOptionIds_);
        if (!self || self->finished_) co_return;
        self->_replacePost(updated);
    } catch (const std::exception& e) {
        if (!self || self->finished_) co_return;
        self->_toast(apiErrorMessage(e, QStringLiteral("проголосовать")));
    }
    self->pollVoteBusy_ = false;
    ++self->revision_;
    emit self->changed();
}

// --- quiz ----------------------------------------------------------------------

std::optional<UserPostQuiz> UserPostScreenState::shownQuiz() const { return quizState_ ? quizState_ : post_.quiz; }

QVariantMap UserPostScreenState::quizCard() const {
    const std::optional<UserPostQuiz> shown = shownQuiz();
    if (!shown || !shown->enabled) return {};
    const UserPostQuiz& q = *shown;
    const QString difficulty = translateText(quizDifficulty(q));
    QString status;
    if (quizAttemptRunning(q))
        status = translateTextWith(QStringLiteral("Сейчас вопрос {current} из {total}"),
                                   {{QStringLiteral("current"), q.activeQuestionIndex + 1},
                                    {QStringLiteral("total"), q.questionsCount}});
    else status = q.bestScore < 1 ? translateText(QStringLiteral("Викторина ещё не проходилась")) : scoreLine(q);
    QString failLine;
    if (!q.lastFailReason.trimmed().isEmpty())
        failLine = translateText(q.lastFailReason == u"timeout"           ? QStringLiteral("Последняя попытка завершилась по таймеру")
                                 : q.lastFailReason == u"too_many_errors" ? QStringLiteral("Достигнут предел ошибок для одной попытки")
                                                                          : QStringLiteral("Последняя попытка завершилась ошибкой"));
    const bool noTimer = q.timerSecondsPerQuestion <= 0;
    return {{QStringLiteral("questions"), double(q.questionsCount)},
            {QStringLiteral("attempts"), ratio(q.attemptsLeft, q.maxAttempts)},
            {QStringLiteral("errors"), ratio(q.wrongAnswersCount, q.maxErrorsAllowed)},
            {QStringLiteral("timerText"), noTimer ? QStringLiteral("∞") : QString::number(q.timerSecondsPerQuestion) + QStringLiteral(" с")},
            {QStringLiteral("timerSubtitle"), translateText(noTimer ? QStringLiteral("Без таймера") : QStringLiteral("На вопрос"))},
            {QStringLiteral("gauge"), quizTimerGauge(q.timerSecondsPerQuestion)},
            {QStringLiteral("segments"), quizSegmentCount(q)},
            {QStringLiteral("filled"), quizFilledSegments(q)},
            {QStringLiteral("difficulty"), translateTextWith(QStringLiteral("Сложность: {value}"), {{QStringLiteral("value"), difficulty}})},
            {QStringLiteral("difficultyColor"), difficulty == translateText(QStringLiteral("Сложная"))   ? QStringLiteral("#FF9F5A")
                                                : difficulty == translateText(QStringLiteral("Средняя")) ? QStringLiteral("#FFC85A")
                                                                                                         : QStringLiteral("#77E28C")},
            {QStringLiteral("status"), status},
            {QStringLiteral("failLine"), failLine},
            {QStringLiteral("showsResult"), quizShowsResult(q)},
            {QStringLiteral("resultHeadline"), quizResultHeadline(q, me())},
            {QStringLiteral("resultFailed"), quizLastAttemptFailed(q)},
            {QStringLiteral("actionLabel"), translateText(quizActionLabel(q))},
            {QStringLiteral("actionRuns"), quizCanPlay(q)}};
}

void UserPostScreenState::openQuizRunner() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_openQuizRunner();
    });
}

void UserPostScreenState::openQuizLeaderboard() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_openQuizLeaderboard();
    });
}

Task<void> UserPostScreenState::_fetchQuizState(qint64 userId) {
    QPointer<UserPostScreenState> self(this);
    const UserPostQuiz quiz = co_await calls().getQuizState(userId, post_.id);
    if (!self || self->finished_) co_return;
    self->quizState_ = quiz;
    ++self->revision_;
    emit self->changed();
}

Task<void> UserPostScreenState::_loadQuizState() {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1) co_return;
    try {
        co_await _fetchQuizState(userId);
    } catch (const std::exception&) {
        // Without a state the runner simply does not open.
    }
}

Task<void> UserPostScreenState::_openQuizRunner() {
    QPointer<UserPostScreenState> self(this);
    if (!quizState_ && !post_.quiz) {
        co_await _loadQuizState();
        if (!self) co_return;
    }
    const std::optional<UserPostQuiz> quiz = shownQuiz();
    if (!quiz || finished_ || !calls().openQuizRunner) co_return;
    const std::optional<UserPostQuiz> back = co_await calls().openQuizRunner(view_, post_.id, *quiz);
    if (!self || self->finished_ || !back) co_return;
    self->quizState_ = back;
    self->post_ = self->post_.copyWith(std::nullopt, *back);
    self->postChanged_ = true;
    ++self->revision_;
    emit self->changed();
}

Task<void> UserPostScreenState::_openQuizLeaderboard() {
    const qint64 userId = me();
    if (userId < 1 || post_.id < 1) co_return;
    QPointer<UserPostScreenState> self(this);
    if (!quizState_ || !quizHasLeaderboardEntries(*quizState_)) {
        try {
            co_await _fetchQuizState(userId);
            if (!self || self->finished_) co_return;
        } catch (const std::exception& e) {
            if (self && !self->finished_) self->_toast(apiErrorMessage(e, QStringLiteral("загрузить топ викторины")));
            co_return;
        }
    }
    if (!calls().showLeaderboard || !quizState_) co_return;
    co_await calls().showLeaderboard(view_, *quizState_, scoreLine(*quizState_),
                                     translateText(QStringLiteral("Рейтинг викторины")));
}

}  // namespace quorvinel
