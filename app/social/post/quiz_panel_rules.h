#pragma once

// The quiz card's and the runner's rules: the status predicates, the timer
// gauge, the difficulty, the progress segments, the action label, the
// user's place and the countdown text.

#include "core/posts/user_post.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

bool quizIsPassed(const UserPostQuiz& quiz);
bool quizLastAttemptFailed(const UserPostQuiz& quiz);
bool quizHasLeaderboardEntries(const UserPostQuiz& quiz);
// An attempt is running with a current question (the card's view).
bool quizAttemptRunning(const UserPostQuiz& quiz);
// The runner's "in progress": enabled too.
bool quizInProgress(const UserPostQuiz& quiz);
bool quizCanPlay(const UserPostQuiz& quiz);
bool quizShowsResult(const UserPostQuiz& quiz);
bool quizAttemptsExhausted(const UserPostQuiz& quiz);
// 1-based place of `userId` in the top list; none for a guest or no entry.
std::optional<int> quizPlace(const UserPostQuiz& quiz, qint64 userId);

// The timer ring's filled share.
double quizTimerGauge(qint64 timerSeconds);
// "Сложная", "Средняя" or "Лёгкая" (untranslated).
QString quizDifficulty(const UserPostQuiz& quiz);
int quizSegmentCount(const UserPostQuiz& quiz);
double quizProgress(const UserPostQuiz& quiz);
int quizFilledSegments(const UserPostQuiz& quiz);
// "Продолжить", "Снова", "Начать" or "Рейтинг" (untranslated).
QString quizActionLabel(const UserPostQuiz& quiz);
// The result badge's headline (translated).
QString quizResultHeadline(const UserPostQuiz& quiz, qint64 userId);

// mm:ss of whole seconds clamped to 0..3599; "—" for none.
QString formatQuizRemaining(const std::optional<std::chrono::milliseconds>& remaining);
// The runner's segments: the total clamped to 1..20.
int quizRunnerSegments(qint64 total);

}  // namespace quorvinel
