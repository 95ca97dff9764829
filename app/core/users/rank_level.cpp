#include "core/users/rank_level.h"

#include "core/values/json_value_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

// An integer value: JSON integers as they are, reals rounded half away from
// zero, anything else by its trimmed text; none when it does not read.
std::optional<qint64> readRoundedInt(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        const double rounded = std::round(d);
        if (rounded < -9.2233720368547758e18 || rounded >= 9.2233720368547758e18) return std::nullopt;
        return qint64(rounded);
    }
    return parseNullableInt(value);
}

}  // namespace

RankLevel RankLevel::fromJson(const Json& map) {
    RankLevel rank;
    rank.id = readRoundedInt(firstNonNullValue(map, {"id", "rank_id", "level"})).value_or(0);
    const std::optional<qint64> level = readRoundedInt(firstNonNullValue(map, {"level", "id", "rank_level"}));
    rank.level = level && *level >= 1 ? *level : rank.id;
    rank.name = readJsonString(firstNonNullValue(map, {"name", "title", "rank_name"}));
    rank.description = readJsonString(firstNonNullValue(map, {"descr", "description", "rank_descr"}));
    const Json& threshold = firstNonNullValue(map, {"count", "threshold", "points_required"});
    rank.threshold = readRoundedInt(threshold.is_null() ? jsonValueAt(map, "current_threshold") : threshold).value_or(0);
    return rank;
}

std::optional<RankLevel> RankLevel::tryFromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return fromJson(value);
}

QString RankLevel::fullLabel() const {
    if (!name.isEmpty()) return level < 1 ? name : name + QStringLiteral(" \u00B7 Lv.") + QString::number(level);
    return level < 1 ? QStringLiteral("Без ранга") : QStringLiteral("Ранг Lv.") + QString::number(level);
}

QString RankLevel::title() const {
    if (!name.isEmpty()) return name;
    return level < 1 ? QStringLiteral("Без ранга") : QStringLiteral("Уровень ") + QString::number(level);
}

QString RankLevel::shortLabel() const {
    const qint64 shown = effectiveLevel();
    return shown < 1 ? QStringLiteral("Lv.?") : QStringLiteral("Lv.") + QString::number(shown);
}

double RankLevel::tierFraction() const {
    const qint64 clamped = std::clamp<qint64>(effectiveLevel(), 1, 25);
    return double(clamped - 1) / 24.0;
}

Json RankLevel::toJson() const {
    Json map = Json::object();
    map["id"] = id;
    map["level"] = level;
    map["name"] = name.toStdString();
    map["descr"] = description.toStdString();
    map["count"] = threshold;
    return map;
}

}  // namespace quorvinel

#include "moc_rank_level.cpp"
