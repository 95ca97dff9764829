#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// The label of a prize that has no title of its own.
QString dailyWheelPrizeLabel(const QString& type, qint64 value, const QString& key);

// One prize: a card on the track, a prize a spin won, the prize of a history
// entry or of another user's win.
struct DailyWheelPrize {
    QString type;  // "xp", "bonus_spins", "profile_header", ...
    QString key;
    qint64 value = 0;
    QString title;
    QString subtitle;
    QString rarity = QStringLiteral("common");
    QString icon;
    QString asset;
    QString lightAsset;
    QString darkAsset;
    qint64 expiresAt = 0;  // unix seconds; 0: none
    qint64 spinId = 0;
    qint64 baseValue = 0;
    qint64 bonusValue = 0;
    qint64 stars = 0;
    qint64 maxStars = 5;
    qint64 upgradeCount = 0;
    qint64 upgradeNextTarget = 0;
    qint64 upgradeProgress = 0;
    qint64 upgradeTarget = 0;
    qint64 durationDays = 0;
    double levelLuckBonusPercent = 0;
    double chanceBonusPercent = 0;
    double baseChancePercent = 0;
    double chancePercent = 0;
    qint64 dailyLimit = 0;
    qint64 dailyUsed = 0;
    qint64 dailyRemaining = 0;
    QString limitLabel;
    Json applied = Json::object();

    static DailyWheelPrize fromJson(const Json& map);
    bool operator==(const DailyWheelPrize&) const = default;
};

// One entry of the recent or top wins of all users.
struct DailyWheelWinner {
    qint64 id = 0;
    qint64 userId = 0;
    QString userName;
    QString avatar;
    QString profileFrameKey;
    QString profileAvatarKey;
    bool decorActive = false;
    DailyWheelPrize prize;
    qint64 createdAt = 0;

    static DailyWheelWinner fromJson(const Json& map);
    bool operator==(const DailyWheelWinner&) const = default;
};

// One entry of the user's own spin history.
struct DailyWheelSpinRecord {
    DailyWheelPrize prize;
    qint64 createdAt = 0;
    qint64 expiresAt = 0;

    static DailyWheelSpinRecord fromJson(const Json& map);
    bool operator==(const DailyWheelSpinRecord&) const = default;
};

}  // namespace quorvinel
