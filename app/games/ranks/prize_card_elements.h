#pragma once

// The pieces of a daily-wheel prize card: rarity label and colour, stars,
// chance, decoration kind and the picture to show.

#include "games/ranks/profile_game_summary.h"

#include <QColor>
#include <QString>

namespace quorvinel {

// The translated pill label; an unknown rarity shows itself upper-cased.
QString prizeRarityLabel(const QString& rarity);
// Unknown rarities take the common colour.
QColor prizeRarityColor(const QString& rarity, bool dark);

// `stars`, else the number after "★" in the subtitle, else 0.
qint64 prizeStarCount(const ProfileGamePrize& prize);
// Filled stars of a row of `count` (maxStars clamped to 1..5).
struct PrizeStars {
    int count = 1;
    int filled = 0;
};
PrizeStars prizeStars(const ProfileGamePrize& prize);
// `chancePercent` above 0, else a leading "12,5 %" of the subtitle, else 0.
double prizeChancePercent(const ProfileGamePrize& prize);
// "{value}% успеха" with one decimal at most, or, for a chance that would
// round to 0, as many as its first significant digit needs (up to 6);
// empty without a chance.
QString prizeChanceText(const ProfileGamePrize& prize);

// "profile_header", "profile_frame", "profile_avatar", "profile_background"
// or empty for a prize that is no decoration.
QString prizeDecorKind(const QString& type);
// An AppIcon name: a dice for spins, a trend for levels, a gift, or a wand
// for frames and avatars.
QString prizeFallbackIcon(const QString& type, const QString& key);
// The art of a decoration prize for the theme; empty for other prizes.
QString prizeDecorArtPath(const ProfileGamePrize& prize, bool dark);

// What a prize's round picture shows, first that applies.
struct PrizeArtContent {
    enum class Kind { AssetIcon, DecorArt, StillAsset, StillRemote, FallbackIcon };
    Kind kind = Kind::FallbackIcon;
    // The picture or clip; the icon name for FallbackIcon.
    QString source;
    // The icon shown when DecorArt fails to load.
    QString fallbackIcon;
};
PrizeArtContent prizeArtContent(const ProfileGamePrize& prize, bool dark);
// 4, or 3 below 44; NaN and negative sizes take 3.
double prizeArtInset(double size);

}  // namespace quorvinel
