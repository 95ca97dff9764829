#pragma once

// Rules behind the wheel's prize views: chances and rarity labels, the
// recent win card's age label and still avatars, and the prize pictures'
// paths, icons and motion.

#include "games/wheel/daily_wheel_prize.h"
#include "games/wheel/daily_wheel_view_rules.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// A prize as the wheel's views read it, and back.
QVariantMap dailyWheelPrizeForQml(const DailyWheelPrize& prize);
DailyWheelPrize dailyWheelPrizeFromQml(const QVariantMap& map);

// --- chances -----------------------------------------------------------------

// The server's chance, else base plus bonuses, else the first "N %" of the
// subtitle, else 0.
double prizeChancePercent(const DailyWheelPrize& prize);
// One decimal at most, "," unless the language is "en", then "%".
QString formatChancePercent(double percent, const QString& language);
QString formatChancePercent(double percent);
// Untranslated: the whole trimmed, lower-cased rarity is compared.
QString dailyWheelRarityLabel(const QString& rarity);
// The orbit card's chance number: exactly one decimal with a point.
QString dailyWheelOrbitChanceNumber(double chancePercent);
// "01", "10", "124".
QString dailyWheelChancePlace(int index);

// --- recent wins -------------------------------------------------------------

// The short time since a win for the card's label: the first word of
// "Сейчас онлайн", "{value} мин", "{value} ч" or the keyed "recently".
QString dailyWheelWinnerAgeLabel(const DailyWheelWinner& win, const QDateTime& now);
// Below 205 px or a text scale above 1.35; a width that is not a number is wide.
bool dailyWheelRecentPaneCompact(double width, double textScale);

// --- pictures ----------------------------------------------------------------

bool isDailyWheelDecorKind(const QString& type);
// The picture of a decoration prize for a light or dark theme, or none.
std::optional<QString> dailyWheelDecorPreviewPath(const DailyWheelPrize& prize, bool light);
// Whether `path` is the key's own file in the backgrounds folder.
bool isOwnBackgroundFile(const QString& path, const QString& key);
// The app icon name of a prize's kind.
QString prizeKindIcon(const DailyWheelPrize& prize);
// The preview tile's icon when it has no picture.
QString dailyWheelDecorPreviewIcon(const DailyWheelPrize& prize);
// The app's own picture of an experience or spins prize.
std::optional<QString> dailyWheelPrizeIconAssetPath(const DailyWheelPrize& prize);
// Decorations move only where animations are allowed, on desktops and TVs.
bool decorMotionAllowed(bool animationsAllowed, bool phone, bool tablet);
// The clip of a wheel background whose .webp picture failed, or none.
std::optional<QString> animatedBackgroundFallbackPath(const QString& path);
// The prize icon's inset inside its circle.
double dailyWheelPrizePictureInset(double size);

}  // namespace quorvinel
