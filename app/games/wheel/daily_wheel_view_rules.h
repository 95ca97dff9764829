#pragma once

// The rules of the wheel page's panels, rows and cards that deserve a test:
// colours, percent and star texts, progress fractions, phrases, the stage
// height and the rewarded ad's address.

#include "daily_wheel_state.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvinel {

// Exact and case-sensitive; anything else the theme's primary colour.
QColor dailyWheelAccentColor(const QString& theme, const QColor& primary);
// Exact and case-sensitive; anything else the common grey.
QColor dailyWheelRarityColor(const QString& rarity);
// "0%" for 0 or less; else one decimal at most, always with a point.
QString formatBonusPercent(double value);
// The text scale inside the wheel page's header and its tiles: at most 1.2;
// a scale that is not a positive number counts as 1.
double dailyWheelHeaderTextScale(double scale);

double dailyWheelTaskProgressFraction(const DailyWheelTask& task);
double dailyWheelUpgradeProgressFraction(const DailyWheelUpgrade& upgrade);
double dailyWheelBonusProgressFraction(const DailyWheelBonus& bonus);
// Spin progress over the spins a level needs, 0..1; 0 when the need is below 1.
double dailyWheelLevelProgress(const DailyWheelLevelInfo& level);
// The monthly streak task of the level block, when there is one.
std::optional<DailyWheelTask> featuredTaskOf(const DailyWheelLevelInfo& level);

// Upgrade cards (texts untranslated).
QString upgradeStarsText(const DailyWheelUpgrade& upgrade);
// The rarity whose colour an XP card takes; "" for other cards.
QString upgradeAccentRarity(const DailyWheelUpgrade& upgrade);
QString upgradeHeadline(const DailyWheelUpgrade& upgrade);
QString upgradePayoutText(const DailyWheelUpgrade& upgrade);
QString upgradeNextStarText(const DailyWheelUpgrade& upgrade);

// Winner chips and rows (translated).
QString winnerChipPrizeLabel(const DailyWheelPrize& prize);
QString dailyWheelWinPhrase(const DailyWheelWinner& win);
// The place clamped to 1..99 as two digits.
QString winnerChipPlaceText(qint64 place);
// Finite widths below 220 px (compact) or 190 px (regular).
bool winnerChipNarrow(double width, bool compact);
// Animated pictures and videos by the address's path ending.
bool isAnimatedMediaUrl(const QString& address);
// The trimmed address a still view may show; none when empty or animated.
std::optional<QString> staticAvatarUrl(const QString& address);
// Local times of a Unix-seconds value; none below 1 or past the date range.
std::optional<QDateTime> dailyWheelLocalTime(qint64 seconds);
QString dailyWheelHistoryMeta(const DailyWheelSpinRecord& record);
QString dailyWheelTopWinMeta(const DailyWheelWinner& win);
std::optional<QDateTime> dailyWheelNextResetLocal(const DailyWheelState& state);

// The stage's height; `screenHeight` none or not finite when unknown.
double dailyWheelStageHeight(std::optional<double> screenHeight, double insetTop, double insetBottom, double width);
// How far the pinned header has folded, 0 (open) to 1 (shrunk).
double dailyWheelHeaderFold(double scrolledAway, double fullHeight, double shrunkHeight);
// The ease-out cubic the page's folds and scrolls follow.
double dailyWheelEaseOutCubic(double t);

// The rewarded ad page: only http and https leave for the web view.
QString dailyWheelDefaultAdPageUrl();
QString rewardedAdPageUrl(const QString& address);
QString rewardedAdPageUrl(const QString& address, const QString& apiBase, const QString& defaultPage);
int dailyWheelAdSkipDelay(qint64 seconds);

}  // namespace quorvinel
