// The poll card's and the quiz card's rules as tables: the poll flags, the
// shares, the verdict, the deadline chip, a tap; the quiz predicates, gauge,
// difficulty, segments, labels, place and the runner's countdown.

#include "social/post/post_poll_rules.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "social/post/quiz_panel_rules.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

TEST(PollRules, FlagsFollowVotedClosedAndBusy) {
    struct Row {
        bool voted, closed, allowChange, quiz, busy;
        PollFlags flags;
    };
    //                                         voted closed results locked interactive reveal
    const Row rows[] = {
        {false, false, true, false, false, {false, false, false, false, true, false}},
        {false, false, true, false, true, {false, false, false, false, false, false}},
        {true, false, true, false, false, {true, false, true, false, true, false}},
        {true, false, false, false, false, {true, false, true, true, false, false}},
        {false, true, true, true, false, {false, true, true, false, false, true}},
        {true, false, true, true, false, {true, false, true, false, true, true}},
    };
    for (const Row& row : rows) {
        UserPostPoll poll;
        poll.hasVoted = row.voted;
        poll.isClosed = row.closed;
        poll.allowChangeVote = row.allowChange;
        poll.quizMode = row.quiz;
        EXPECT_EQ(pollFlags(poll, row.busy), row.flags) << row.voted << row.closed << row.allowChange << row.busy;
    }
}

TEST(PollRules, PercentsVerdictDeadlineAndTaps) {
    struct Share {
        qint64 votes, total;
        int percent;
    };
    const Share shares[] = {{1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {3, 8, 38}, {0, 0, 0}, {5, 0, 0}, {4, 4, 100}};
    for (const Share& s : shares) EXPECT_EQ(pollOptionPercent(s.votes, s.total), s.percent) << s.votes << "/" << s.total;

    UserPostPoll poll;
    poll.quizMode = true;
    poll.hasVoted = true;
    poll.options = {{1, "a", 0, true}, {2, "b", 0, true}, {3, "c", 0, false}};
    poll.myOptionIds = {2, 1};
    EXPECT_TRUE(pollAnsweredCorrectly(poll)) << "sets, not order";
    poll.myOptionIds = {1};
    EXPECT_FALSE(pollAnsweredCorrectly(poll)) << "a correct option missed";
    poll.myOptionIds = {1, 2, 3};
    EXPECT_FALSE(pollAnsweredCorrectly(poll));
    poll.hasVoted = false;
    poll.myOptionIds = {1, 2};
    EXPECT_FALSE(pollAnsweredCorrectly(poll)) << "a closed poll never voted on";

    const QDate today(2026, 6, 10);
    EXPECT_EQ(formatPollDeadline(std::nullopt, "ru", today), "");
    EXPECT_EQ(formatPollDeadline(QDateTime(today, QTime(23, 0)), "ru", today), "Сегодня");
    EXPECT_EQ(formatPollDeadline(QDateTime(today.addDays(-1), QTime(1, 0)), "ru", today), "Вчера");
    EXPECT_EQ(formatPollDeadline(QDateTime(today.addDays(1), QTime(1, 0)), "ru", today), "11 июня");
    EXPECT_EQ(formatPollDeadline(QDateTime(QDate(2027, 2, 3), QTime(1, 0)), "ru", today), "03.02.2027");

    EXPECT_EQ(togglePollSelection({}, 4, false), QList<qint64>{4});
    EXPECT_EQ(togglePollSelection({4}, 4, false), QList<qint64>{}) << "a second tap clears a single choice";
    EXPECT_EQ(togglePollSelection({4}, 5, false), QList<qint64>{5});
    EXPECT_EQ(togglePollSelection({4}, 5, true), (QList<qint64>{4, 5}));
    EXPECT_EQ(togglePollSelection({4, 5}, 4, true), QList<qint64>{5});
}

UserPostQuiz quizOf(qint64 questions, qint64 timer, qint64 errors) {
    UserPostQuiz q;
    q.questionsCount = questions;
    q.timerSecondsPerQuestion = timer;
    q.maxErrorsAllowed = errors;
    return q;
}

TEST(QuizRules, GaugeDifficultyAndSegments) {
    struct Gauge {
        qint64 timer;
        double share;
    };
    const Gauge gauges[] = {{0, 1.0}, {-3, 1.0}, {5, 0.18}, {3, 0.18}, {17, 0.48}, {30, 1.0}, {45, 1.0}};
    for (const Gauge& g : gauges) EXPECT_DOUBLE_EQ(quizTimerGauge(g.timer), g.share) << g.timer;

    struct Difficulty {
        qint64 questions, timer, errors;
        const char* label;
    };
    const Difficulty rows[] = {{3, 0, 4, "Лёгкая"}, {9, 10, 1, "Сложная"}, {6, 25, 2, "Средняя"},
                               {4, 45, 2, "Лёгкая"}, {5, 20, 3, "Средняя"}, {9, 0, 1, "Сложная"}};
    for (const Difficulty& d : rows)
        EXPECT_EQ(quizDifficulty(quizOf(d.questions, d.timer, d.errors)), QString::fromUtf8(d.label)) << d.questions;

    struct Segments {
        qint64 questions, best;
        int count, filled;
    };
    const Segments segs[] = {{1, 0, 2, 0}, {3, 2, 3, 2}, {10, 5, 4, 2}, {0, 0, 2, 0}, {3, 9, 3, 3}};
    for (const Segments& s : segs) {
        UserPostQuiz q = quizOf(s.questions, 0, 2);
        q.bestScore = s.best;
        EXPECT_EQ(quizSegmentCount(q), s.count) << s.questions;
        EXPECT_EQ(quizFilledSegments(q), s.filled) << s.questions;
    }
}

TEST(QuizRules, StatusLabelsAndPlace) {
    UserPostQuiz q = quizOf(5, 10, 2);
    q.canStart = true;
    EXPECT_EQ(quizActionLabel(q), "Начать");
    q.lastStatus = QStringLiteral("failed");
    q.attemptsLeft = 1;
    q.canStart = false;
    EXPECT_EQ(quizActionLabel(q), "Снова");
    EXPECT_FALSE(quizShowsResult(q));
    q.attemptsLeft = 0;
    EXPECT_TRUE(quizShowsResult(q)) << "failed with nothing left: the badge";
    EXPECT_EQ(quizResultHeadline(q, 1), "Вы провалили викторину");
    q.lastStatus.clear();
    EXPECT_EQ(quizActionLabel(q), "Рейтинг");
    EXPECT_TRUE(quizAttemptsExhausted(q));
    q.hasActiveAttempt = true;
    q.currentQuestion = UserPostQuizQuestion{};
    EXPECT_EQ(quizActionLabel(q), "Продолжить");
    EXPECT_TRUE(quizInProgress(q));
    q.enabled = false;
    EXPECT_FALSE(quizInProgress(q));

    UserPostQuiz passed = quizOf(3, 0, 2);
    passed.lastStatus = QStringLiteral("passed");
    UserPostQuizAttempt a, b;
    a.user.id = 9;
    b.user.id = 1;
    passed.topUsers = {a, b};
    EXPECT_EQ(quizPlace(passed, 1), 2);
    EXPECT_EQ(quizPlace(passed, 0), std::nullopt) << "a guest has no place";
    EXPECT_EQ(quizResultHeadline(passed, 1), "Вы заняли 2 место");
    EXPECT_EQ(quizResultHeadline(passed, 5), "Вы прошли викторину");
}

TEST(QuizRules, RunnerCountdownAndSegments) {
    struct Row {
        std::optional<std::chrono::milliseconds> left;
        const char* shown;
    };
    const Row rows[] = {{std::nullopt, "—"}, {0ms, "00:00"}, {-5s, "00:00"}, {14999ms, "00:14"},
                        {90s, "01:30"},      {3599s, "59:59"}, {2h, "59:59"}};
    for (const Row& row : rows) EXPECT_EQ(formatQuizRemaining(row.left), QString::fromUtf8(row.shown)) << row.shown;
    EXPECT_EQ(quizRunnerSegments(0), 1);
    EXPECT_EQ(quizRunnerSegments(7), 7);
    EXPECT_EQ(quizRunnerSegments(25), 20);
}

TEST(QuizLeaderboard, RowsAreCappedAndWorded) {
    UserPostQuiz quiz;
    for (int i = 0; i < 25; ++i) {
        UserPostQuizAttempt a;
        a.user.id = i + 1;
        a.user.name = QStringLiteral("u%1").arg(i);
        a.correctAnswersCount = 3;
        a.totalQuestions = 3;
        a.durationSeconds = i;
        quiz.topUsers << a;
    }
    const QVariantMap sheet = quizLeaderboardSheetMap(quiz, QStringLiteral("Лучший результат: 3/3"), QStringLiteral("Рейтинг викторины"));
    const QVariantList top = sheet["top"].toList();
    ASSERT_EQ(top.size(), 20);
    EXPECT_EQ(top[0].toMap()["accent"], "#F4C35A");
    EXPECT_EQ(top[0].toMap()["duration"], "—") << "under a second";
    EXPECT_EQ(top[1].toMap()["accent"], "#68B7FF");
    EXPECT_EQ(top[1].toMap()["detail"], "Счёт: 3/3");
    EXPECT_EQ(top[1].toMap()["duration"], "1s");
    EXPECT_TRUE(sheet["failed"].toList().isEmpty());
    EXPECT_EQ(sheet["failedEmpty"], "Пока никто не провалил викторину");
    EXPECT_FALSE(sheet["footer"].toString().isEmpty());
    EXPECT_EQ(quizLeaderboardSheetMap(quiz, QStringLiteral("sub"), QStringLiteral(" "))["subtitle"], "")
        << "a subtitle without a title is not shown";

    UserPostQuizAttempt failed;
    failed.correctAnswersCount = 1;
    failed.totalQuestions = 3;
    EXPECT_EQ(quizLeaderboardRow(failed, 1, true)["detail"], "Провал • 1/3");
    failed.answeredQuestionsCount = 2;
    EXPECT_EQ(quizLeaderboardRow(failed, 1, true)["detail"], "Провал • 1/3 • Отвечено: 2");
    EXPECT_EQ(quizLeaderboardRow(failed, 1, true)["accent"], "#FF6D7A");
}

}  // namespace
}  // namespace quorvinel
