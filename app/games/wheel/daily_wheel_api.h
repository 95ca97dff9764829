#pragma once

#include "daily_wheel_state.h"

#include "core/async/task.h"

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace quorvinel {

// Decoration kind -> the keys the wheel granted, in the order first seen.
using DailyWheelDecorGrantKeys = QList<std::pair<QString, QSet<QString>>>;

// The wheel's only road to the server. Stateless: every call reads the
// signed-in account when it is made. Failures are MessageExceptions with
// the user text.
class DailyWheelApi {
public:
    static Task<DailyWheelState> getDailyWheel();
    static Task<DailyWheelHistoryPage> getDailyWheelHistory(QString filter, qint64 offset);
    static Task<DailyWheelState> claimDailyWheelBonus(QString bonusKey);
    static Task<DailyWheelState> claimDailyWheelAdBonus();
    // A count other than 1, 2, 5 or 10 is sent as 1.
    static Task<DailyWheelState> spinDailyWheel(int count);
    // "all" or "valuable".
    static Task<QList<DailyWheelWinner>> getDailyWheelTopWins(QString mode);
    static Task<DailyWheelDecorGrantKeys> getDailyWheelActiveDecorGrants(qint64 userId);

    static int spinCountSent(int count);

    // The reply readers, apart so they can be checked on their own.
    static DailyWheelHistoryPage historyFromResult(const Json& result);
    static QList<DailyWheelWinner> topWinsFromResult(const Json& result);
    static DailyWheelDecorGrantKeys decorGrantsFromResult(const Json& result);
};

}  // namespace quorvinel
