#pragma once

// The poll card's rules: what the reader may still do, the shares, the
// quiz-mode verdict, the deadline chip, and a tap on an option.

#include "core/posts/user_post.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quorvinel {

struct PollFlags {
    bool voted = false, closed = false, resultsVisible = false, changeLocked = false, interactive = false,
         reveal = false;
    bool operator==(const PollFlags&) const = default;
};

PollFlags pollFlags(const UserPostPoll& poll, bool voteBusy);
// votes / total × 100, halves away from zero; 0 without votes.
int pollOptionPercent(qint64 votes, qint64 totalVotes);
double pollOptionFraction(qint64 votes, qint64 totalVotes);
// Quiz mode, voted, and the chosen ids are exactly the correct ones.
bool pollAnsweredCorrectly(const UserPostPoll& poll);
// "Сегодня", "Вчера", "5 марта" this year, "05.03.2027" in another; "" for none.
QString formatPollDeadline(const std::optional<QDateTime>& at, const QString& languageCode, const QDate& today);
// The selection after a tap on `id`: single choice toggles it as the only one.
QList<qint64> togglePollSelection(const QList<qint64>& selected, qint64 id, bool multiple);

}  // namespace quorvinel
