#include "core/users/profile_stats.h"

#include "core/values/json_value_readers.h"

#include <QStringList>

namespace quorvinel {
namespace {

const Json& camelThenSnake(const Json& map, std::string_view camel, std::string_view snake) {
    const Json& first = jsonValueAt(map, camel);
    return first.is_null() ? jsonValueAt(map, snake) : first;
}

// Decimal integer text only: a real number (even 25.0) is no count.
qint64 integerOf(const Json& value) {
    if (value.is_null() || value.is_number_float() || value.is_boolean()) return 0;
    return toIntOrZero(value);
}

QString textOr(const Json& value, const QString& fallback) {
    const QString text = value.is_null() ? QString() : jsonTextForm(value).trimmed();
    return text.isEmpty() ? fallback : text;
}

}  // namespace

ProfileStats ProfileStats::fromJson(const Json& map) {
    ProfileStats s;
    const auto number = [&map](std::string_view camel, std::string_view snake) {
        return integerOf(camelThenSnake(map, camel, snake));
    };
    s.profileViews = number("profileViews", "profile_views");
    s.commentsTotal = number("commentsTotal", "comments_total");
    s.listsTotal = number("listsTotal", "lists_total");
    s.rankByViews = number("rankByViews", "rank_by_views");
    s.rankByViewsAllTime = number("rankByViewsAllTime", "rank_by_views_all_time");
    s.profileViewsMonth = number("profileViewsMonth", "profile_views_month");
    s.rankByViewsMonth = number("rankByViewsMonth", "rank_by_views_month");
    s.previousMonthRankByViews = number("previousMonthRankByViews", "previous_month_rank_by_views");
    s.previousMonthProfileViews = number("previousMonthProfileViews", "previous_month_profile_views");
    s.previousMonthYm = textOr(camelThenSnake(map, "previousMonthYm", "previous_month_ym"), QString());
    s.rankMode = textOr(camelThenSnake(map, "rankMode", "rank_mode"), QStringLiteral("all"));
    s.ym = textOr(jsonValueAt(map, "ym"), QString());
    if (s.rankByViewsAllTime < 1) s.rankByViewsAllTime = s.rankByViews;
    if (s.rankByViews < 1) s.rankByViews = s.rankByViewsAllTime;
    return s;
}

QVariantMap ProfileStats::toVariantMap() const {
    return {
        {QStringLiteral("profileViews"), profileViews},
        {QStringLiteral("profileViewsMonth"), profileViewsMonth},
        {QStringLiteral("commentsTotal"), commentsTotal},
        {QStringLiteral("listsTotal"), listsTotal},
        {QStringLiteral("rankByViews"), rankByViews},
        {QStringLiteral("rankByViewsAllTime"), rankByViewsAllTime},
        {QStringLiteral("rankByViewsMonth"), rankByViewsMonth},
        {QStringLiteral("previousMonthRankByViews"), previousMonthRankByViews},
        {QStringLiteral("previousMonthProfileViews"), previousMonthProfileViews},
        {QStringLiteral("previousMonthYm"), previousMonthYm},
        {QStringLiteral("rankMode"), rankMode},
        {QStringLiteral("ym"), ym},
    };
}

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
