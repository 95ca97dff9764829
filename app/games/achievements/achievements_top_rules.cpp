#include "games/achievements/achievements_top_rules.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/texts/translate.h"
#include "core/decorations/member_decor.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double finitePercent(double percent) { return std::isfinite(percent) ? percent : 0; }


}  // namespace

qint64 achievementsFocusId(qint64 signedInId, qint64 screenUserId) {
    return signedInId > 0 ? signedInId : std::max<qint64>(0, screenUserId);
}

qint64 achievementsViewerId(qint64 signedInId) { return std::max<qint64>(0, signedInId); }

std::optional<AchievementTopUser> achievementsOwnEntry(const AchievementTopPage& page, qint64 viewerId) {
    if (viewerId <= 0) return std::nullopt;
    for (const AchievementTopUser& row : page.items) {
        if (row.userId == viewerId) return row;
    }
    return page.focusedUser;
}

bool appendsOwnRow(const AchievementTopPage& page, const std::optional<AchievementTopUser>& own) {
    if (!own) return false;
    const bool listed = std::any_of(page.items.begin(), page.items.end(),
                                    [&](const AchievementTopUser& row) { return row.userId == own->userId; });
    return !listed && own->position > page.items.size();
}

bool hasPodium(const AchievementTopPage& page) { return page.items.size() >= 3; }

double progressFraction(double percent) { return std::clamp(finitePercent(percent) / 100.0, 0.0, 1.0); }

int progressPercentShown(double percent) { return int(std::lround(std::clamp(finitePercent(percent), 0.0, 100.0))); }

QString progressLabel(const AchievementTopUser& row) {
    if (!row.hasNextRank()) return translateText(QStringLiteral("Максимальный уровень"));
    return translateTextWith(QStringLiteral("До следующего: {count}"),
                             {{QStringLiteral("count"), formatPointsGrouped(std::max<qint64>(0, row.pointsToNext))}});
}

MemberDecor memberDecorOf(const AchievementTopUser& row) {
    MemberDecor member;
    member.name = row.name;
    member.decorationsAllowed = row.decorationsAllowed;
    member.frameKey = row.profileFrameKey;
    member.avatarDecorKey = row.profileAvatarKey;
    member.rankFrameKey = row.rankFrameKey;
    member.rankFrameMonth = row.rankFrameMonth;
    return member;
}

QString achievementsFramePath(const AchievementTopUser& row, int yearMonth) {
    const std::optional<QString> key = memberFrameKey(memberDecorOf(row), yearMonth);
    return key ? profileFrameAssetPath(*key).value_or(QString()) : QString();
}

QString achievementsAvatarDecorPath(const AchievementTopUser& row) {
    const std::optional<QString> key = memberDecorationKey(memberDecorOf(row));
    return key ? profileAvatarAssetPath(*key).value_or(QString()) : QString();
}

QVariantMap achievementsRowForQml(const AchievementTopUser& row, qint64 viewerId, int yearMonth) {
    return {
        {QStringLiteral("userId"), row.userId},
        {QStringLiteral("name"), translateText(row.name)},
        {QStringLiteral("avatar"), row.avatarUrl},
        {QStringLiteral("position"), row.position},
        {QStringLiteral("points"), formatPointsGrouped(row.points)},
        {QStringLiteral("pointsLabel"), translateTextWith(QStringLiteral("{count} очков"),
                                                          {{QStringLiteral("count"), formatPointsGrouped(row.points)}})},
        {QStringLiteral("countLabel"),
         translateTextWith(QStringLiteral("{count} достиж."), {{QStringLiteral("count"), row.achievementsCount}})},
        {QStringLiteral("levelLabel"),
         translateTextWith(QStringLiteral("LV {level}"), {{QStringLiteral("level"), row.levelText()}})},
        {QStringLiteral("rankTitle"), translateText(row.rankTitle())},
        {QStringLiteral("progress"), progressFraction(row.progressPercent)},
        {QStringLiteral("percent"), QString::number(progressPercentShown(row.progressPercent)) + QLatin1Char('%')},
        {QStringLiteral("progressLabel"), progressLabel(row)},
        {QStringLiteral("own"), viewerId > 0 && row.userId == viewerId},
        {QStringLiteral("frame"), achievementsFramePath(row, yearMonth)},
        {QStringLiteral("decoration"), achievementsAvatarDecorPath(row)},
    };
}

}  // namespace quorvinel
