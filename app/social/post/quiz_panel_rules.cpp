#include "social/post/quiz_panel_rules.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

bool quizIsPassed(const UserPostQuiz& quiz) { return quiz.lastStatus == u"passed"; }

bool quizLastAttemptFailed(const UserPostQuiz& quiz) {
    return quiz.lastStatus == u"failed" || quiz.lastStatus == u"timeout";
}

bool quizHasLeaderboardEntries(const UserPostQuiz& quiz) {
    return !quiz.topUsers.isEmpty() || !quiz.failedUsers.isEmpty();
}

bool quizAttemptRunning(const UserPostQuiz& quiz) { return quiz.hasActiveAttempt && quiz.currentQuestion.has_value(); }

bool quizInProgress(const UserPostQuiz& quiz) { return quiz.enabled && quizAttemptRunning(quiz); }

bool quizCanPlay(const UserPostQuiz& quiz) {
    return quizAttemptRunning(quiz) || quiz.canStart || (quizLastAttemptFailed(quiz) && quiz.attemptsLeft >= 1);
}

bool quizShowsResult(const UserPostQuiz& quiz) {
    return quizIsPassed(quiz) || (quizLastAttemptFailed(quiz) && !quizCanPlay(quiz));
}

bool quizAttemptsExhausted(const UserPostQuiz& quiz) {
    return quiz.enabled && !quizInProgress(quiz) && !quiz.canStart && quiz.attemptsLeft <= 0;
}

std::optional<int> quizPlace(const UserPostQuiz& quiz, qint64 userId) {
    if (userId <= 0) return std::nullopt;
    for (int i = 0; i < quiz.topUsers.size(); ++i)
        if (quiz.topUsers[i].user.id == userId) return i + 1;
    return std::nullopt;
}

double quizTimerGauge(qint64 timerSeconds) {
    if (timerSeconds <= 0) return 1.0;
    const double t = double(std::clamp<qint64>(timerSeconds, 5, 30));
    return std::clamp((t - 5.0) / 25.0, 0.18, 1.0);
}

QString quizDifficulty(const UserPostQuiz& quiz) {
    const qint64 q = quiz.questionsCount, t = quiz.timerSecondsPerQuestion, e = quiz.maxErrorsAllowed;
    int score = q >= 9 ? 3 : q >= 6 ? 2 : q >= 4 ? 1 : 0;
    score += t >= 1 && t <= 10 ? 3 : t >= 11 && t <= 20 ? 2 : t >= 21 && t <= 30 ? 1 : 0;
    score += e <= 1 ? 2 : e == 2 ? 1 : 0;
    if (score >= 5) return QStringLiteral("Сложная");
    if (score >= 3) return QStringLiteral("Средняя");
    return QStringLiteral("Лёгкая");
}

int quizSegmentCount(const UserPostQuiz& quiz) { return int(std::clamp<qint64>(quiz.questionsCount, 2, 4)); }

double quizProgress(const UserPostQuiz& quiz) {
    const double q = double(std::max<qint64>(quiz.questionsCount, 1));
    double p;
    if (!quiz.enabled || !quizAttemptRunning(quiz)) p = double(quiz.bestScore) / q;
    else p = double(std::clamp<qint64>(quiz.activeQuestionIndex, 0, qint64(q))) / q;
    return std::clamp(p, 0.0, 1.0);
}

int quizFilledSegments(const UserPostQuiz& quiz) {
    const int n = quizSegmentCount(quiz);
    return std::clamp(int(std::round(quizProgress(quiz) * n)), 0, n);
}

QString quizActionLabel(const UserPostQuiz& quiz) {
    if (quizAttemptRunning(quiz)) return QStringLiteral("Продолжить");
    if (!quizCanPlay(quiz)) return QStringLiteral("Рейтинг");
    return quizLastAttemptFailed(quiz) ? QStringLiteral("Снова") : QStringLiteral("Начать");
}

QString quizResultHeadline(const UserPostQuiz& quiz, qint64 userId) {
    if (!quizIsPassed(quiz)) return translateText(QStringLiteral("Вы провалили викторину"));
    if (const std::optional<int> place = quizPlace(quiz, userId))
        return translateTextWith(QStringLiteral("Вы заняли {place} место"), {{QStringLiteral("place"), *place}});
    return translateText(QStringLiteral("Вы прошли викторину"));
}

QString formatQuizRemaining(const std::optional<std::chrono::milliseconds>& remaining) {
    if (!remaining) return QStringLiteral("—");
    const qint64 seconds = std::clamp<qint64>(remaining->count() / 1000, 0, 3599);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int quizRunnerSegments(qint64 total) { return int(std::clamp<qint64>(total, 1, 20)); }

}  // namespace quorvinel
