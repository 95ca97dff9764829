#include "social/post/quiz_leaderboard_sheet.h"

#include "core/decorations/profile_decor_catalog.h"
#include "core/posts/post_date_labels.h"
#include "core/texts/translate.h"
#include "core/async/clock.h"
#include "core/ui/awaited_dialog.h"
#include "core/widgets/member_avatar.h"

namespace quorvinel {
namespace {

constexpr int kRowsPerList = 20;

}  // namespace

QVariantMap quizLeaderboardRow(const UserPostQuizAttempt& attempt, int place, bool failed) {
    const bool first = !failed && place == 1;
    const QString score =
        QStringLiteral("%1/%2").arg(attempt.correctAnswersCount).arg(attempt.totalQuestions);
    QString detail = failed ? QStringLiteral("Провал • ") + score : QStringLiteral("Счёт: ") + score;
    if (failed && attempt.answeredQuestionsCount >= 1)
        detail += QStringLiteral(" • ") + translateTextWith(QStringLiteral("Отвечено: {count}"),
                                                            {{QStringLiteral("count"), attempt.answeredQuestionsCount}});
    const UserProfile& user = attempt.user;
    const MemberAvatar face = memberAvatarOf(user);
    return {{QStringLiteral("place"), place},
            {QStringLiteral("failed"), failed},
            {QStringLiteral("first"), first},
            {QStringLiteral("accent"), failed ? QStringLiteral("#FF6D7A") : first ? QStringLiteral("#F4C35A")
                                                                                  : QStringLiteral("#68B7FF")},
            {QStringLiteral("name"), user.name},
            {QStringLiteral("detail"), translateText(detail)},
            {QStringLiteral("duration"), attempt.durationSeconds < 1 ? QStringLiteral("—")
                                                                     : QString::number(attempt.durationSeconds) + u's'},
            {QStringLiteral("avatar"), face.toMap()},
            {QStringLiteral("avatarUrl"), face.photoUrl},
            {QStringLiteral("avatarDecorPath"), face.decorationPath},
            {QStringLiteral("framePath"), face.framePath}};
}

QVariantMap quizLeaderboardSheetMap(const UserPostQuiz& quiz, const QString& subtitle, const QString& title) {
    QVariantList top, failed;
    for (int i = 0; i < quiz.topUsers.size() && i < kRowsPerList; ++i) top << quizLeaderboardRow(quiz.topUsers[i], i + 1, false);
    for (int i = 0; i < quiz.failedUsers.size() && i < kRowsPerList; ++i)
        failed << quizLeaderboardRow(quiz.failedUsers[i], i + 1, true);
    const bool hasTitle = !title.trimmed().isEmpty();
    return {{QStringLiteral("title"), hasTitle ? translateText(title) : QString()},
            {QStringLiteral("subtitle"), hasTitle && !subtitle.trimmed().isEmpty() ? subtitle : QString()},
            {QStringLiteral("top"), top},
            {QStringLiteral("failed"), failed},
            {QStringLiteral("topEmpty"), translateText(QStringLiteral("Пока никто не прошёл викторину"))},
            {QStringLiteral("failedEmpty"), translateText(QStringLiteral("Пока никто не провалил викторину"))},
            {QStringLiteral("footer"), formatFeedDateLabel(clock::localNow())}};
}

Task<void> showQuizLeaderboardSheet(QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title) {
    // Decorations of the rows' avatars; the sheet does not wait for them.
    [[maybe_unused]] const Task<void> decorations = ProfileDecorCatalog::refresh();
    co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/QuizLeaderboardSheet.qml")),
                              {{QStringLiteral("board"), quizLeaderboardSheetMap(quiz, subtitle, title)}});
}

}  // namespace quorvinel
