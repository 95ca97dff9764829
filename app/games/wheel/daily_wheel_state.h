#pragma once

#include "daily_wheel_prize.h"

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvinel {

// One level task; the server grants levels for it.
struct DailyWheelTask {
    QString type;
    QString key;
    QString title = QStringLiteral("Задание");
    QString description;
    qint64 levels = 0;
    bool claimed = false;
    qint64 progress = 0;
    qint64 target = 0;

    static DailyWheelTask fromJson(const Json& map);
    bool operator==(const DailyWheelTask&) const = default;
};

// One XP card or decoration card of the upgrades block.
struct DailyWheelUpgrade {
    QString type;  // "xp" for an XP card
    QString title;
    qint64 baseValue = 0;
    qint64 value = 0;
    qint64 bonusValue = 0;
    qint64 count = 0;
    qint64 stars = 0;
    qint64 maxStars = 5;
    qint64 nextTarget = 0;
    qint64 progress = 0;
    qint64 target = 0;
    qint64 durationDays = 0;
    double chanceBonusPercent = 0;

    static DailyWheelUpgrade fromJson(const Json& map);
    bool operator==(const DailyWheelUpgrade&) const = default;
};

// One bonus: claimable at once or after a rewarded ad.
struct DailyWheelBonus {
    QString type;
    QString key;  // sent back as "bonus_key"
    QString title = QStringLiteral("Бонус");
    QString description;
    qint64 spins = 0;
    bool claimable = false;
    bool claimed = false;
    bool requiresAd = false;
    QString adUrl;
    qint64 adSkipDelaySeconds = 10;
    qint64 progress = 0;
    qint64 target = 0;

    static DailyWheelBonus fromJson(const Json& map);
    bool operator==(const DailyWheelBonus&) const = default;
};

// The wheel's level block, from the wheel progress and upgrade progress maps.
struct DailyWheelLevelInfo {
    qint64 level = 0;
    qint64 baseLevel = 0;
    qint64 bonusLevels = 0;
    qint64 spinProgress = 0;
    qint64 spinLevelNeed = 50;
    double luckBonusPercent = 0;
    double jackpotBonusPercent = 0;
    QString theme = QStringLiteral("starter");
    QList<DailyWheelTask> rewards;
    QList<DailyWheelUpgrade> xpCards;
    QList<DailyWheelUpgrade> decorCards;

    static DailyWheelLevelInfo fromJson(const Json& wheelProgress, const Json& upgradeProgress);
    bool operator==(const DailyWheelLevelInfo&) const = default;
};

// One page of the user's spin history.
struct DailyWheelHistoryPage {
    QList<DailyWheelSpinRecord> items;
    bool hasMore = false;

    static DailyWheelHistoryPage fromJson(const Json& map);
    static DailyWheelHistoryPage empty() { return {}; }
    bool operator==(const DailyWheelHistoryPage&) const = default;
};

// The whole state of a user's wheel as one "result" map gives it.
struct DailyWheelState {
    qint64 serverTime = 0;
    qint64 dayKey = 0;
    qint64 weekKey = 0;
    qint64 nextResetAt = 0;
    qint64 weekResetAt = 0;
    qint64 maxSpins = 0;
    qint64 baseMaxSpins = 0;
    qint64 bonusSpinsBalance = 0;
    qint64 bonusSpinsUsedToday = 0;
    qint64 visitStreakDays = 0;
    qint64 streakCycle = 0;
    qint64 spinsToday = 0;
    qint64 remainingSpins = 0;
    qint64 nextSpinNo = 0;
    QList<DailyWheelPrize> carousel;
    QList<DailyWheelSpinRecord> history;
    bool historyHasMore = false;
    qint64 historyOffset = 0;
    qint64 historyLimit = 10;
    QString historyFilter = QStringLiteral("all");
    QList<DailyWheelWinner> topWins;
    QList<DailyWheelBonus> bonuses;
    // In the server's order.
    QList<std::pair<QString, qint64>> totals;
    QString rewardAdUrl;
    qint64 adSkipDelaySeconds = 10;
    DailyWheelLevelInfo levelInfo;
    std::optional<DailyWheelPrize> win;
    QList<DailyWheelPrize> wins;

    // Never fails: odd fields take their defaults.
    static DailyWheelState fromJson(const Json& map);
    // The total under `key`, 0 when absent.
    qint64 total(const QString& key) const;
    // The same state with other recent wins.
    DailyWheelState withTopWins(QList<DailyWheelWinner> wins) const;
    bool operator==(const DailyWheelState&) const = default;
};

}  // namespace quorvinel
