#pragma once

// The achievements leaderboard's server call and its reply records.

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/rank_level.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct AchievementTopUser {
    qint64 userId = 0;
    QString name;
    QString avatarUrl;
    // 1-based; 0 when unknown.
    qint64 position = 0;
    qint64 points = 0;
    qint64 achievementsCount = 0;
    std::optional<RankLevel> currentRank;
    std::optional<RankLevel> nextRank;
    qint64 pointsToNext = 0;
    double progressPercent = 0;
    QString profileFrameKey;
    QString profileAvatarKey;
    bool decorationsAllowed = false;
    QString rankFrameKey;
    int rankFrameMonth = 0;

    static AchievementTopUser fromJson(const Json& map);
    // The title under the name (untranslated).
    QString rankTitle() const;
    // What fills "LV {level}": the level, else the id, else "—".
    QString levelText() const;
    // A next rank with an id of 1 or more or a name.
    bool hasNextRank() const;

    bool operator==(const AchievementTopUser&) const = default;
};

struct AchievementTopPage {
    qint64 total = 0;
    QList<AchievementTopUser> items;
    std::optional<AchievementTopUser> focusedUser;

    static AchievementTopPage fromJson(const Json& map);

    bool operator==(const AchievementTopPage&) const = default;
};

// 1234567 → "1 234 567".
QString formatPointsGrouped(qint64 value);

namespace achievements_requests {

struct TopRequest {
    Json map;
    qint64 limit = 50;
    QString scope;
};
// The request of the leaderboard for the signed-in account (id 0: a guest).
TopRequest topUsers(qint64 limit, qint64 focusUserId, bool all, qint64 accountId, const QString& accountHash);
// The page of a successful reply: "result", else "message", else the whole
// reply; a map or a list of users, anything else the empty page.
AchievementTopPage pageOfReply(const Json& reply, const QString& scope, qint64 limit);

}  // namespace achievements_requests

class AchievementsApi {
public:
    // Fails with the reply's message, else "Не удалось получить топ по
    // достижениям", when the status is not "success".
    static Task<AchievementTopPage> getAchievementTopUsers(qint64 limit = 50, qint64 focusUserId = 0, bool all = false);
};

}  // namespace quorvinel
