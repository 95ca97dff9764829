#pragma once

// A user's achievements: what was obtained, the whole catalogue and the rank
// progress, as the achievements reply (completed by its catalogues) gives them.

#include "core/json.h"
#include "core/users/achievement_item.h"
#include "core/users/rank_progress.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// Each element's text as a decimal integer, only those above 0, in order;
// empty for anything but a list.
QList<qint64> parsePositiveIdList(const Json& value);

// progressPercent / 100 within 0..1; 0 for a value that is not finite.
double rankProgressFraction(double progressPercent);

struct UserAchievements {
    qint64 userId = 0;
    qint64 points = 0;
    QList<qint64> obtainedIds;
    QList<AchievementItem> achievements;
    // "catalog", else "achievements_catalog"; the achievements when empty.
    QList<AchievementItem> catalogue;
    std::optional<RankProgress> rankProgress;

    static UserAchievements fromJson(const Json& map);

    // The catalogue entries obtained, and the others, in catalogue order.
    QList<AchievementItem> obtainedItems() const;
    QList<AchievementItem> missingItems() const;
    const std::optional<RankLevel>& currentRank() const;

    // What the views read: points, achievements, catalogueSize, obtained,
    // missing, and the rank fields (currentRank, nextRank, ranks, rankPoints,
    // pointsToNext, progress, hasLadder) when there is rank progress.
    QVariantMap toVariantMap() const;

    bool operator==(const UserAchievements&) const = default;
};

}  // namespace quorvinel
