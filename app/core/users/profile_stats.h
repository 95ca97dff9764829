#pragma once

#include "core/json.h"

#include <QString>
#include <QVariantMap>

namespace quorvinel {

// A user's profile counters: views, ranks by views, comments and list sizes,
// and the rank period the user chose. The empty record has every number 0,
// both month labels empty and rankMode "all".
struct ProfileStats {
    qint64 profileViews = 0;
    qint64 profileViewsMonth = 0;
    qint64 commentsTotal = 0;
    qint64 listsTotal = 0;
    qint64 rankByViews = 0;
    qint64 rankByViewsAllTime = 0;
    qint64 rankByViewsMonth = 0;
    qint64 previousMonthRankByViews = 0;
    qint64 previousMonthProfileViews = 0;
    QString previousMonthYm;
    QString rankMode = QStringLiteral("all");
    QString ym;

    // Camel-case keys before snake-case ones; numbers only from integer text
    // (25.0 gives 0); the two view ranks fill each other. Never fails.
    static ProfileStats fromJson(const Json& map);
    // Every field by name, for the views.
    QVariantMap toVariantMap() const;

    // "{profileViews: 12, …, ym: 2024-03}", every field by name in this order.
    QString textForm() const;

    bool operator==(const ProfileStats&) const = default;
};

}  // namespace quorvinel
