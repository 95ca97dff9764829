#include "core/users/profile_stats.h"

#include <QStringList>

namespace quorvinel {

QString ProfileStats::textForm() const {
    const auto field = [](const char* name, const QString& value) {
        return QString::fromLatin1(name) + QStringLiteral(": ") + value;
    };
    const QStringList fields{
        field("profileViews", QString::number(profileViews)),
        field("profileViewsMonth", QString::number(profileViewsMonth)),
        field("commentsTotal", QString::number(commentsTotal)),
        field("listsTotal", QString::number(listsTotal)),
        field("rankByViews", QString::number(rankByViews)),
        field("rankByViewsAllTime", QString::number(rankByViewsAllTime)),
        field("rankByViewsMonth", QString::number(rankByViewsMonth)),
        field("previousMonthRankByViews", QString::number(previousMonthRankByViews)),
        field("previousMonthProfileViews", QString::number(previousMonthProfileViews)),
        field("previousMonthYm", previousMonthYm),
        field("rankMode", rankMode),
        field("ym", ym),
    };
    return QLatin1Char('{') + fields.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace quorvinel
