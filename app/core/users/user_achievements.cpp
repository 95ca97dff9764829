#include "core/users/user_achievements.h"

#include "core/values/json_value_readers.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QVariantList itemsOf(const QList<AchievementItem>& items) {
    QVariantList list;
    for (const AchievementItem& item : items) list << QVariant::fromValue(item);
    return list;
}

QVariant rankOf(const std::optional<RankLevel>& rank) {
    return rank ? QVariant::fromValue(*rank) : QVariant();
}

}  // namespace

QList<qint64> parsePositiveIdList(const Json& value) {
    QList<qint64> ids;
    if (!value.is_array()) return ids;
    for (const Json& element : value) {
        const qint64 id = parseIntOrZero(element);
        if (id > 0) ids << id;
    }
    return ids;
}

double rankProgressFraction(double progressPercent) {
    if (!std::isfinite(progressPercent)) return 0;
    return std::clamp(progressPercent / 100.0, 0.0, 1.0);
}

UserAchievements UserAchievements::fromJson(const Json& map) {
    UserAchievements a;
    const bool hasRank = !jsonValueAt(map, "current_rank").is_null() || !jsonValueAt(map, "next_rank").is_null() ||
                         jsonValueAt(map, "ranks").is_array() || !jsonValueAt(map, "progress_percent").is_null() ||
                         !jsonValueAt(map, "points_to_next").is_null();
    if (hasRank) {
        try {
            a.rankProgress = RankProgress::fromJson(map);
        } catch (...) {
            a.rankProgress.reset();  // a malformed rank block is no rank data
        }
    }
    a.achievements = AchievementItem::listFromJson(jsonValueAt(map, "achievements"));
    const Json& catalogue = jsonValueAt(map, "catalog");
    a.catalogue = AchievementItem::listFromJson(catalogue.is_null() ? jsonValueAt(map, "achievements_catalog")
                                                                    : catalogue);
    if (a.catalogue.isEmpty()) a.catalogue = a.achievements;
    a.userId = parseIntOrZero(jsonValueAt(map, "user_id"));
    a.points = parseIntOrZero(jsonValueAt(map, "points"));
    a.obtainedIds = parsePositiveIdList(jsonValueAt(map, "ids"));
    return a;
}

QList<AchievementItem> UserAchievements::obtainedItems() const {
    QList<AchievementItem> items;
    for (const AchievementItem& item : catalogue)
        if (obtainedIds.contains(item.id)) items << item;
    return items;
}

QList<AchievementItem> UserAchievements::missingItems() const {
    QList<AchievementItem> items;
    for (const AchievementItem& item : catalogue)
        if (!obtainedIds.contains(item.id)) items << item;
    return items;
}

const std::optional<RankLevel>& UserAchievements::currentRank() const {
    static const std::optional<RankLevel> kNone;
    return rankProgress ? rankProgress->currentRank : kNone;
}

QVariantMap UserAchievements::toVariantMap() const {
    QVariantMap map{
        {QStringLiteral("userId"), userId},
        {QStringLiteral("points"), points},
        {QStringLiteral("achievements"), itemsOf(achievements)},
        {QStringLiteral("catalogueSize"), catalogue.size()},
        {QStringLiteral("obtained"), itemsOf(obtainedItems())},
        {QStringLiteral("missing"), itemsOf(missingItems())},
        {QStringLiteral("currentRank"), rankOf(currentRank())},
    };
    if (!rankProgress) return map;
    const RankProgress& p = *rankProgress;
    QVariantList ranks;
    for (const RankLevel& rank : p.ranks) ranks << QVariant::fromValue(rank);
    map.insert(QStringLiteral("nextRank"), rankOf(p.nextRank));
    map.insert(QStringLiteral("ranks"), ranks);
    map.insert(QStringLiteral("rankPoints"), p.points);
    map.insert(QStringLiteral("pointsToNext"), p.pointsToNext);
    map.insert(QStringLiteral("progress"), rankProgressFraction(p.progressPercent));
    map.insert(QStringLiteral("hasLadder"), !p.ranks.isEmpty() || p.currentRank || p.nextRank);
    return map;
}

}  // namespace quorvinel
