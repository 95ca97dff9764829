#include "core/users/rank_progress.h"

#include "core/values/json_value_readers.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

double parseDoubleOrZero(const Json& value) {
    double result = 0;
    if (value.is_number()) {
        result = value.get<double>();
    } else if (!value.is_null()) {
        bool ok = false;
        result = jsonTextForm(value).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) result = 0;
    }
    return std::isfinite(result) ? result : 0;
}

RankProgress RankProgress::fromJson(const Json& map) {
    RankProgress p;
    const Json& ranks = jsonValueAt(map, "ranks");
    if (ranks.is_array()) {
        for (const Json& element : ranks) {
            if (!element.is_object()) continue;
            RankLevel rank = RankLevel::fromJson(element);
            if (rank.isValid()) p.ranks << rank;
        }
    }
    p.currentRank = RankLevel::tryFromJson(firstNonNullValue(map, {"current_rank", "current"}));
    p.nextRank = RankLevel::tryFromJson(firstNonNullValue(map, {"next_rank", "next"}));
    if (p.ranks.isEmpty()) {
        if (p.currentRank && p.currentRank->isValid()) p.ranks << *p.currentRank;
        if (p.nextRank && p.nextRank->isValid()) {
            const qint64 id = p.nextRank->id;
            const bool known = id > 0 && std::any_of(p.ranks.begin(), p.ranks.end(),
                                                     [id](const RankLevel& r) { return r.id == id; });
            if (!known) p.ranks << *p.nextRank;
        }
        if (p.ranks.size() > 1) {
            std::sort(p.ranks.begin(), p.ranks.end(), [](const RankLevel& a, const RankLevel& b) {
                return a.threshold != b.threshold ? a.threshold < b.threshold : a.id < b.id;
            });
        }
    }
    const qint64 currentFallback = p.currentRank ? p.currentRank->threshold : 0;
    p.currentThreshold = parseIntOrRound(jsonValueAt(map, "current_threshold"), currentFallback);
    const Json& nextThreshold = jsonValueAt(map, "next_threshold");
    if (!nextThreshold.is_null()) {
        p.nextThreshold = parseIntOrRound(nextThreshold, p.nextRank ? p.nextRank->threshold : 0);
    } else if (p.nextRank) {
        p.nextThreshold = p.nextRank->threshold;
    }
    p.userId = parseIntOrRound(jsonValueAt(map, "user_id"));
    p.points = parseIntOrRound(firstNonNullValue(map, {"points", "achiev_points"}));
    const qint64 derived = p.nextThreshold ? std::max<qint64>(0, *p.nextThreshold - p.points) : 0;
    p.pointsToNext = parseIntOrRound(firstNonNullValue(map, {"points_to_next", "points_to_next_rank"}), derived);
    p.progressPercent = parseDoubleOrZero(firstNonNullValue(map, {"progress_percent", "rank_progress_percent"}));
    return p;
}

Json RankProgress::toJson() const {
    Json map = Json::object();
    map["user_id"] = userId;
    map["points"] = points;
    map["current_rank"] = currentRank ? currentRank->toJson() : Json();
    map["next_rank"] = nextRank ? nextRank->toJson() : Json();
    map["current_threshold"] = currentThreshold;
    map["next_threshold"] = nextThreshold ? Json(*nextThreshold) : Json();
    map["points_to_next"] = pointsToNext;
    map["progress_percent"] = progressPercent;
    Json list = Json::array();
    for (const RankLevel& rank : ranks) list.push_back(rank.toJson());
    map["ranks"] = std::move(list);
    return map;
}

}  // namespace quorvinel
