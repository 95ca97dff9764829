#pragma once

// A user's standing on the rank ladder: points, the current and next rank and
// the whole ladder, as the achievements replies send them.

#include "core/json.h"
#include "core/users/rank_level.h"

#include <QList>

#include <optional>

namespace quorvinel {

// A real as it is, an integer widened, any other value's text with "," read
// as "."; 0 when absent or unreadable (NaN and infinities included).
double parseDoubleOrZero(const Json& value);

struct RankProgress {
    qint64 userId = 0;
    qint64 points = 0;
    std::optional<RankLevel> currentRank;
    // None at the top of the ladder.
    std::optional<RankLevel> nextRank;
    qint64 currentThreshold = 0;
    std::optional<qint64> nextThreshold;
    qint64 pointsToNext = 0;
    // 0 to 100 as the server sends it.
    double progressPercent = 0;
    // In display order.
    QList<RankLevel> ranks;

    static RankProgress fromJson(const Json& map);
    // Missing ranks and a missing next threshold are written as null.
    Json toJson() const;

    bool operator==(const RankProgress&) const = default;
};

}  // namespace quorvinel
