#pragma once

#include "daily_wheel_prize.h"

#include <QList>

#include <random>

namespace quorvinel {

// The track's fixed card pitch in logical pixels.
inline constexpr double kDailyWheelCardPitch = 128.0;

// A spin track: the cards from left to right and the card it stops on.
struct DailyWheelTrack {
    QList<DailyWheelPrize> cards;
    int stopIndex = 0;
};

// The card shown when the server gives nothing to show.
const DailyWheelPrize& dailyWheelBasePrize();

bool isDecorationPrize(const DailyWheelPrize& prize);
// First occurrences by identity (type, key, value, assets, title), at most 24.
QList<DailyWheelPrize> uniqueCarouselPrizes(const QList<DailyWheelPrize>& prizes);
// 18 to 24 cards, or the single base prize.
QList<DailyWheelPrize> buildIdleTrack(const QList<DailyWheelPrize>& carousel);
// Ten shuffled rounds of the pool (at least 36 cards) with the featured
// prize (or the base prize) at the stop index. `rng` only orders the others.
DailyWheelTrack buildSpinTrack(const QList<DailyWheelPrize>& pool, const std::optional<DailyWheelPrize>& featured,
                               std::mt19937& rng);
// With a fresh unseeded generator.
DailyWheelTrack buildSpinTrack(const QList<DailyWheelPrize>& pool, const std::optional<DailyWheelPrize>& featured);
int trackStopIndex(qint64 length, qint64 lead);
qint64 prizeScore(const DailyWheelPrize& prize);
// The highest score; ties keep the earlier. `wins` must not be empty.
const DailyWheelPrize& featuredPrize(const QList<DailyWheelPrize>& wins);
// The card under the pointer at `offset`; 0 for non-finite input or a pitch
// of almost nothing.
int trackIndexAt(double pitch, double offset, double extra = 0);

}  // namespace quorvinel
