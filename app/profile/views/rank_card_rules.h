#pragma once

// The rules of the rank badge and of the achievement and rank cards, for
// tables in tests and for QML through RankCardRules.

#include "core/users/achievement_item.h"
#include "core/users/rank_level.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// The rank card's badge: the whole content width below 310, else 0.44 of it
// within 156–286.
double rankSummaryBadgeWidth(double contentWidth);
// Badge, divider and description in a row from a content width of 310.
bool rankSummaryInRow(double contentWidth);

enum class RankLevelState { Current, Next, Reached, Closed };
// The first that holds, in this order.
RankLevelState rankLevelState(bool current, bool next, bool reached);
// "Текущий", "Следующий", "Получен", "Закрыт" (untranslated).
QString rankLevelStateText(RankLevelState state);

// "Открывается с {points} очков", translated as one text.
QString rankUnlockText(qint64 threshold);

class RankCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A rank read from a map (keys as text); for hosts that hold the JSON.
    Q_INVOKABLE quorvinel::RankLevel rankFromMap(const QVariantMap& map) const;
    Q_INVOKABLE quorvinel::AchievementItem achievementFromMap(const QVariantMap& map) const;
    // A RankLevel or a map; none: a rank without level or name.
    Q_INVOKABLE quorvinel::RankLevel rankOf(const QVariant& value) const;
    Q_INVOKABLE quorvinel::AchievementItem achievementOf(const QVariant& value) const;
    Q_INVOKABLE QString achievementImageUrl(const QVariant& item, bool earned) const;
    Q_INVOKABLE double summaryBadgeWidth(double contentWidth) const { return rankSummaryBadgeWidth(contentWidth); }
    Q_INVOKABLE bool summaryInRow(double contentWidth) const { return rankSummaryInRow(contentWidth); }
    // {text, icon, role}: role is "primary", "secondary" or "outline".
    Q_INVOKABLE QVariantMap levelState(bool current, bool next, bool reached) const;
    Q_INVOKABLE QString unlockText(double threshold) const;
};

}  // namespace quorvinel
