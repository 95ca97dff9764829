// The quiz runner against a fake clock and scripted calls: resuming without
// a request, the countdown, one reload per time-out, the result sheet once
// per opening, the answers and their toasts, and closing with the state.

#include "core/errors.h"
#include "social/post/user_post_quiz_runner_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

class QuizRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = QuizRunnerServices::instance();
        s.signedInUserId = [this] { return me; };
        s.start = [this](qint64, qint64) -> Task<UserPostQuiz> {
            ++starts;
            co_return startReply;
        };
        s.answer = [this](qint64, qint64, qint64 attempt, QList<qint64> ids) -> Task<UserPostQuiz> {
            answers << ids;
            attempts << attempt;
            co_return co_await answerReply.task();
        };
        s.state = [this](qint64, qint64) -> Task<UserPostQuiz> {
            ++reloads;
            co_return reloadReply;
        };
        s.showLeaderboard = [this](QQuickItem*, UserPostQuiz, QString subtitle, QString title) -> Task<void> {
            sheets << title + " | " + subtitle;
            co_return;
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
    }
    void TearDown() override { QuizRunnerServices::resetForTesting(); }

    // A state in progress at question `index` with `secondsLeft` on its clock.
    UserPostQuiz running(qint64 index, qint64 secondsLeft, qint64 wrong = 0) {
        UserPostQuiz q;
        q.questionsCount = 3;
        q.timerSecondsPerQuestion = 20;
        q.maxErrorsAllowed = 1;
        q.hasActiveAttempt = true;
        q.activeAttemptId = 41;
        q.wrongAnswersCount = wrong;
        q.questionDeadlineAt = QDateTime::fromMSecsSinceEpoch(quorvinel::clock::nowMs()).addSecs(secondsLeft);
        UserPostQuizQuestion question;
        question.index = index;
        question.total = 3;
        question.text = QStringLiteral("Вопрос");
        question.options = {{1, "А", false}, {2, "Б", false}};
        q.currentQuestion = question;
        return q;
    }
    UserPostQuiz finished(const char* status, const char* reason = "") {
        UserPostQuiz q;
        q.questionsCount = 3;
        q.bestScore = 2;
        q.lastStatus = QString::fromUtf8(status);
        q.lastFailReason = QString::fromUtf8(reason);
        q.attemptsLeft = 1;
        q.maxAttempts = 3;
        q.canStart = true;
        q.wrongAnswersCount = 2;
        q.maxErrorsAllowed = 1;
        return q;
    }
    std::unique_ptr<UserPostQuizRunnerState> openRunner(UserPostQuiz initial) {
        auto r = std::make_unique<UserPostQuizRunnerState>();
        QObject::connect(r.get(), &UserPostQuizRunnerState::finished,
                         [this](const QVariant& q) { closedWith = q.value<UserPostQuiz>(); });
        r->open(503, std::move(initial));
        return r;
    }

    test::FakeClock clock;
    qint64 me = 1;
    int starts = 0, reloads = 0;
    UserPostQuiz startReply, reloadReply;
    Completer<UserPostQuiz> answerReply;
    QList<QList<qint64>> answers;
    QList<qint64> attempts;
    QStringList sheets, toasts;
    std::optional<UserPostQuiz> closedWith;
};

TEST_F(QuizRunnerTest, AnAttemptInProgressResumesWithoutARequestAndCountsDown) {
    auto r = openRunner(running(2, 75));
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(r->starting());
    EXPECT_EQ(r->questionMap()["title"], "Вопрос 2 из 3");
    EXPECT_EQ(r->countdown(), "01:15") << "a tick at once";
    clock.advance(1s);
    EXPECT_EQ(r->countdown(), "01:14");
    EXPECT_EQ(r->errorsPill(), "Ошибки 0/1");
    r->close();
    r->close();
    ASSERT_TRUE(closedWith);
    EXPECT_EQ(closedWith->activeAttemptId, 41) << "back hands the current quiz over";
}

TEST_F(QuizRunnerTest, ATimeOutReloadsOnceEvenWhenTheServerSendsTheSameStateBack) {
    // The client clock is ahead: the server still reports the old deadline.
    const UserPostQuiz q = running(1, 3);
    reloadReply = q;
    auto r = openRunner(q);
    clock.advance(3s);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(r->countdown(), "00:00");
    clock.advance(10s);
    spinFor(20ms);
    EXPECT_EQ(reloads, 1) << "the same question and deadline are not reloaded again";

    // A new deadline for the same question is reloaded once more.
    reloadReply = finished("timeout", "timeout");
    UserPostQuiz later = running(1, 2);
    answerReply.complete(later);
    r->chooseOption(1);
    test::runTask(r->_answer());
    clock.advance(2s);
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(r->hasQuestion());
    EXPECT_EQ(r->statusMap()["detail"], "Время на ответ истекло. Попробуйте ещё раз.");
}

TEST_F(QuizRunnerTest, TheResultSheetOpensOncePerOpening) {
    startReply = running(1, 20);
    auto r = openRunner(finished("", ""));
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(r->hasQuestion());
    r->answer();
    EXPECT_EQ(toasts.last(), "Выберите хотя бы один вариант");
    EXPECT_TRUE(answers.isEmpty());
    r->chooseOption(2);
    r->chooseOption(2);
    EXPECT_EQ(r->selectedOptionIds(), QList<qint64>{2}) << "a second tap keeps a single choice";
    r->answer();
    EXPECT_TRUE(r->submitting());
    r->answer();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(attempts[0], 41);
    answerReply.complete(finished("failed", "too_many_errors"));
    ASSERT_TRUE(spinUntil([&] { return !r->submitting(); }));
    EXPECT_EQ(toasts.last(), "Превышен лимит ошибок. Попробуйте пройти викторину заново.");
    EXPECT_EQ(r->statusMap()["title"], "Попытка завершена");
    ASSERT_TRUE(spinUntil([&] { return !sheets.isEmpty(); }));
    EXPECT_EQ(sheets, QStringList{"Попытка завершена | Ваш результат: 2/3"});
    EXPECT_TRUE(r->selectedOptionIds().isEmpty());

    // Playing again and finishing opens no second sheet.
    answerReply = Completer<UserPostQuiz>();
    test::runTask(r->_start());
    ASSERT_TRUE(r->hasQuestion());
    r->chooseOption(1);
    r->answer();
    answerReply.complete(finished("passed"));
    ASSERT_TRUE(spinUntil([&] { return !r->submitting(); }));
    spinFor(20ms);
    EXPECT_EQ(sheets.size(), 1);
}

TEST_F(QuizRunnerTest, AWrongAnswerThatGoesOnAndALateReply) {
    auto r = openRunner(running(1, 20));
    r->chooseOption(1);
    r->answer();
    answerReply.complete(running(2, 20, 1));
    ASSERT_TRUE(spinUntil([&] { return !r->submitting(); }));
    EXPECT_EQ(toasts.last(), "Ошибка. Использовано 1 из 1.");
    EXPECT_EQ(r->questionMap()["nextLabel"], "Следующий");

    answerReply = Completer<UserPostQuiz>();
    r->chooseOption(2);
    r->answer();
    r->close();
    answerReply.complete(finished("passed"));
    spinFor(20ms);
    ASSERT_TRUE(closedWith);
    EXPECT_EQ(closedWith->currentQuestion->index, 2) << "the state held when the page closed";
    EXPECT_TRUE(sheets.isEmpty()) << "a late reply changes nothing";

    me = 0;
    auto guest = openRunner(running(1, 20));
    EXPECT_EQ(guest->errorText(), "Требуется авторизация");
}

}  // namespace
}  // namespace quorvinel
