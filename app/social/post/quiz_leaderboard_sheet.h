#pragma once

// The quiz leaderboard sheet of the post page and of the quiz runner: the
// best players and the latest failures, 20 rows each, with the moment the
// list was taken.

#include "core/async/task.h"
#include "core/posts/user_post.h"

#include <QQuickItem>
#include <QVariantMap>

namespace quorvinel {

// One row: { place, failed, accent, name, detail, duration, avatarUrl, avatarDecorPath, framePath, first }.
QVariantMap quizLeaderboardRow(const UserPostQuizAttempt& attempt, int place, bool failed);
// The sheet: { title, subtitle, top: [rows], failed: [rows], topEmpty, failedEmpty, footer }.
QVariantMap quizLeaderboardSheetMap(const UserPostQuiz& quiz, const QString& subtitle, const QString& title);

// Shows the sheet over `view`'s window and completes when it closes.
Task<void> showQuizLeaderboardSheet(QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title);

}  // namespace quorvinel
