#include "profile/views/rank_card_rules.h"

#include "core/json.h"
#include "core/texts/translate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Json jsonOfMap(const QVariantMap& map) {
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    return Json::parse(text.toStdString(), nullptr, false);
}

}  // namespace

double rankSummaryBadgeWidth(double contentWidth) {
    if (!std::isfinite(contentWidth) || contentWidth <= 0) return 0;
    if (!rankSummaryInRow(contentWidth)) return contentWidth;
    return std::clamp(contentWidth * 0.44, 156.0, 286.0);
}

bool rankSummaryInRow(double contentWidth) { return std::isfinite(contentWidth) && contentWidth >= 310; }

RankLevelState rankLevelState(bool current, bool next, bool reached) {
    if (current) return RankLevelState::Current;
    if (next) return RankLevelState::Next;
    if (reached) return RankLevelState::Reached;
    return RankLevelState::Closed;
}

QString rankLevelStateText(RankLevelState state) {
    switch (state) {
    case RankLevelState::Current: return QStringLiteral("Текущий");
    case RankLevelState::Next: return QStringLiteral("Следующий");
    case RankLevelState::Reached: return QStringLiteral("Получен");
    case RankLevelState::Closed: break;
    }
    return QStringLiteral("Закрыт");
}

QString rankUnlockText(qint64 threshold) {
    return translateText(QStringLiteral("Открывается с %1 очков").arg(threshold));
}

RankLevel RankCardRules::rankFromMap(const QVariantMap& map) const { return RankLevel::fromJson(jsonOfMap(map)); }

AchievementItem RankCardRules::achievementFromMap(const QVariantMap& map) const {
    return AchievementItem::fromJson(jsonOfMap(map));
}

RankLevel RankCardRules::rankOf(const QVariant& value) const {
    if (value.canConvert<RankLevel>() && value.metaType() == QMetaType::fromType<RankLevel>())
        return value.value<RankLevel>();
    return rankFromMap(value.toMap());
}

AchievementItem RankCardRules::achievementOf(const QVariant& value) const {
    if (value.metaType() == QMetaType::fromType<AchievementItem>()) return value.value<AchievementItem>();
    return achievementFromMap(value.toMap());
}

QString RankCardRules::achievementImageUrl(const QVariant& item, bool earned) const {
    return quorvinel::achievementImageUrl(achievementOf(item), earned);
}

QVariantMap RankCardRules::levelState(bool current, bool next, bool reached) const {
    const RankLevelState state = rankLevelState(current, next, reached);
    static const char* const icons[] = {"verified_user", "trending_up", "check_circle", "lock_outline"};
    static const char* const roles[] = {"primary", "secondary", "outline", "outline"};
    const int i = int(state);
    return {{QStringLiteral("text"), translateText(rankLevelStateText(state))},
            {QStringLiteral("icon"), QString::fromLatin1(icons[i])},
            {QStringLiteral("role"), QString::fromLatin1(roles[i])}};
}

QString RankCardRules::unlockText(double threshold) const {
    return rankUnlockText(std::isfinite(threshold) ? qint64(std::llround(threshold)) : 0);
}

}  // namespace quorvinel

#include "moc_rank_card_rules.cpp"
