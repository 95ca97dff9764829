#pragma once

// The ranks screen's pure rules: where the own row lies, the monthly reset
// countdown and the medal look of the first three places.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace quorvinel {

// The scroll offset of the row at `index`: 78 a row, the podium's 260 from
// the fourth row on, 120 of it shown above, never below 0.
double ranksOwnRowOffset(int index);
inline constexpr int kRanksOwnRowScrollMs = 420;

// Until local midnight of the next month's first day (zero when past).
std::chrono::milliseconds timeUntilMonthlyReset(const QDateTime& now);
std::chrono::milliseconds timeUntilMonthlyReset();
// "3д 0ч 5м 9с", "2ч 0м 0с", "0м 45с", "0с".
QString formatResetCountdown(std::chrono::milliseconds duration);

struct RankMedalStyle {
    QColor background;
    QColor border;
    QColor shadow;
    QColor icon;
    // The trophy filled (first place) or outlined.
    bool filledIcon = false;

    QVariantMap toVariantMap() const;
};
// Places 1 to 3; none for every other place.
std::optional<RankMedalStyle> rankMedalStyleFor(qint64 place);

}  // namespace quorvinel
