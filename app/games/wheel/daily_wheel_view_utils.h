#pragma once

#include "daily_wheel_prize.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// Untranslated; callers translate it.
QString dailyWheelKindShortLabel(const DailyWheelPrize& prize);
QColor dailyWheelOrbitRarityColor(const QString& rarity);
// Phones and tablets draw the lighter effects.
bool dailyWheelLightRendering(bool phone, bool tablet);
std::optional<QDateTime> dailyWheelWinCreatedAtLocal(const DailyWheelWinner& win);
QString dailyWheelWinAgeText(const DailyWheelWinner& win, const QDateTime& now);
// When the age label must change next; none when it never changes again.
std::optional<std::chrono::seconds> dailyWheelWinAgeRefreshIn(const DailyWheelWinner& win, const QDateTime& now);

}  // namespace quorvinel
