#include "social/post/post_poll_rules.h"

#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QSet>

#include <cmath>

namespace quorvinel {

PollFlags pollFlags(const UserPostPoll& poll, bool voteBusy) {
    PollFlags f;
    f.voted = poll.hasVoted;
    f.closed = poll.isClosed;
    f.resultsVisible = f.voted || f.closed;
    f.changeLocked = f.voted && !poll.allowChangeVote;
    f.interactive = !f.closed && !f.changeLocked && !voteBusy;
    f.reveal = poll.quizMode && f.resultsVisible;
    return f;
}

double pollOptionFraction(qint64 votes, qint64 totalVotes) {
    return totalVotes >= 1 ? double(votes) / double(totalVotes) : 0.0;
}

int pollOptionPercent(qint64 votes, qint64 totalVotes) {
    // std::round rounds halves away from zero.
    return int(std::round(pollOptionFraction(votes, totalVotes) * 100.0));
}

bool pollAnsweredCorrectly(const UserPostPoll& poll) {
    if (!poll.quizMode || !poll.hasVoted) return false;
    QSet<qint64> mine;
    for (qint64 id : poll.myOptionIds)
        if (id >= 1) mine.insert(id);
    const QList<qint64> correct = poll.correctOptionIds();
    return !mine.isEmpty() && mine == QSet<qint64>(correct.begin(), correct.end());
}

QString formatPollDeadline(const std::optional<QDateTime>& at, const QString& languageCode, const QDate& today) {
    if (!at || !at->isValid()) return {};
    const QDate day = at->toLocalTime().date();
    const qint64 n = day.daysTo(today);
    if (n == 0) return translateText(QStringLiteral("Сегодня"));
    if (n == 1) return translateText(QStringLiteral("Вчера"));
    if (day.year() == today.year()) return QString::number(day.day()) + u' ' + localizedMonthName(languageCode, day.month());
    return QStringLiteral("%1.%2.%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QList<qint64> togglePollSelection(const QList<qint64>& selected, qint64 id, bool multiple) {
    if (!multiple) return selected.size() == 1 && selected.front() == id ? QList<qint64>{} : QList<qint64>{id};
    QList<qint64> next = selected;
    if (next.contains(id)) next.removeAll(id);
    else next << id;
    return next;
}

}  // namespace quorvinel
