#pragma once

#include "daily_wheel_prize.h"

#include "core/enums/app_enums.h"

#include <QList>
#include <QString>

namespace quorvinel {

// The heroine's line about one spin's wins.
struct DailyWheelReaction {
    QString id;  // "reaction-N"
    int count = 1;
    QList<DailyWheelPrize> wins;
    QString text;
    DailyWheelReactionTone tone = DailyWheelReactionTone::Encouragement;
    DailyWheelPrize featured;
};

inline const QString kDailyWheelJackpotSound = QStringLiteral("assets/sounds/daily_wheel_jackpot_win.mp3");
inline const QString kDailyWheelXpSound = QStringLiteral("assets/sounds/daily_wheel_xp_win.mp3");
inline const QString kDailyWheelDecorSound = QStringLiteral("assets/sounds/daily_wheel_decor_win.mp3");

bool isValuablePrize(const DailyWheelPrize& prize);
QString summarizeWinnings(const QList<DailyWheelPrize>& wins);
// `counter` is the screen's reaction counter; it grows by one. `wins` must
// not be empty.
DailyWheelReaction buildSpinReaction(int& counter, const QList<DailyWheelPrize>& wins, int count);
QString winSoundAsset(const DailyWheelPrize& prize);

struct DailyWheelWinSound {
    QString asset;
    double volume = 0.8;
};
// None (blank asset) for no wins.
DailyWheelWinSound winSoundFor(const QList<DailyWheelPrize>& wins);
// Starts the result sound without waiting.
void playWinSound(const QList<DailyWheelPrize>& wins);

}  // namespace quorvinel
