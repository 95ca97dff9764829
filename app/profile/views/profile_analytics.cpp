#include "profile/views/profile_analytics.h"

#include "core/texts/translate.h"
#include "core/values/russian_plural.h"

#include <QJSValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvinel {
namespace {

double clampBetween(double value, double low, double high) { return std::min(std::max(value, low), high); }

enum Unit { Minute, Hour, Day };

QString unitText(qint64 n, Unit unit, const QString& language) {
    if (language == u"en") {
        static const std::array<const char*, 3> one = {"minute", "hour", "day"};
        static const std::array<const char*, 3> many = {"minutes", "hours", "days"};
        return QString::fromLatin1(n == 1 ? one[unit] : many[unit]);
    }
    static const std::array<std::array<const char*, 3>, 3> ru = {{
        {"минута", "минуты", "минут"}, {"час", "часа", "часов"}, {"день", "дня", "дней"}}};
    static const std::array<std::array<const char*, 3>, 3> uk = {{
        {"хвилина", "хвилини", "хвилин"}, {"година", "години", "годин"}, {"день", "дні", "днів"}}};
    const auto& forms = (language == u"uk" ? uk : ru)[unit];
    return russianPluralForm(n, QString::fromUtf8(forms[0]), QString::fromUtf8(forms[1]), QString::fromUtf8(forms[2]));
}

QString part(qint64 n, Unit unit, const QString& language) {
    return QString::number(n) + u' ' + unitText(n, unit, language);
}

QVariant plain(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>().toVariant();
    return value;
}

}  // namespace

ProfileAnalyticsLayout profileAnalyticsLayout(double width, double devicePixelRatio, bool desktop) {
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    const double dpr = std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    ProfileAnalyticsLayout out;
    out.veryNarrow = w < 360;
    out.narrow = w < 430 || (w < 480 && dpr >= 2.75);
    out.dashboard = desktop && w >= 520;
    out.wide = w >= 720 || out.dashboard;
    out.gap = out.veryNarrow ? 10 : out.narrow ? 12 : 16;
    const double inner = w - out.gap;
    const double half = std::max(inner / 2, 0.0);
    out.legendWidth = out.dashboard ? clampBetween(0.26 * inner, 160, 230) : out.wide ? 0.48 * inner : half;
    out.chartWidth = std::max(inner - out.legendWidth, 0.0);
    out.diameter = out.dashboard ? clampBetween(0.22 * out.chartWidth, 86, 134)
                                 : clampBetween((out.wide ? 0.31 * out.chartWidth : half) - (out.narrow ? 24 : 30),
                                                104, 160);
    out.thickness = clampBetween(0.13 * out.diameter, 14, 20);
    out.legendRowHeight = out.veryNarrow ? 34 : out.narrow ? 38 : 42;
    out.summaryIconSize = out.narrow ? 32 : 36;
    return out;
}

QList<ProfileStatusSlice> profileStatusSlices(const ListStatistics& s) {
    return {
        {6, QStringLiteral("Смотрю"), s.watching, QColor(QStringLiteral("#66C26F"))},
        {4, QStringLiteral("В планах"), s.planned, QColor(QStringLiteral("#AF68C3"))},
        {1, QStringLiteral("Просмотрено"), s.watched, QColor(QStringLiteral("#6277C8"))},
        {3, QStringLiteral("Отложено"), s.postponed, QColor(QStringLiteral("#F3C72B"))},
        {2, QStringLiteral("Брошено"), s.dropped, QColor(QStringLiteral("#EC5958"))},
        {5, QStringLiteral("Пересматриваю"), s.rewatching, QColor(QStringLiteral("#53C8C0"))},
    };
}

QString formatWatchTime(qint64 minutes, const QString& language) {
    if (minutes < 1) return translateText(QStringLiteral("~ 0 минут"));
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    const qint64 hourOfDay = hours % 24;
    const qint64 minuteOfHour = minutes % 60;
    QString text = QStringLiteral("~ ");
    if (days == 0 && hours == 0) return text + part(minuteOfHour, Minute, language);
    if (days == 0) {
        text += part(hours, Hour, language);
        if (minuteOfHour > 0) text += u' ' + part(minuteOfHour, Minute, language);
        return text;
    }
    text += part(days, Day, language);
    if (hourOfDay > 0) text += u' ' + part(hourOfDay, Hour, language);
    return text;
}

QVariantMap ProfileAnalyticsRules::layout(double width, double devicePixelRatio, bool desktop) const {
    const ProfileAnalyticsLayout l = profileAnalyticsLayout(width, devicePixelRatio, desktop);
    return {{QStringLiteral("veryNarrow"), l.veryNarrow}, {QStringLiteral("narrow"), l.narrow},
            {QStringLiteral("dashboard"), l.dashboard},   {QStringLiteral("wide"), l.wide},
            {QStringLiteral("gap"), l.gap},               {QStringLiteral("legendWidth"), l.legendWidth},
            {QStringLiteral("chartWidth"), l.chartWidth}, {QStringLiteral("diameter"), l.diameter},
            {QStringLiteral("thickness"), l.thickness},   {QStringLiteral("legendRowHeight"), l.legendRowHeight},
            {QStringLiteral("summaryIconSize"), l.summaryIconSize}};
}

QVariantList ProfileAnalyticsRules::slices(const QVariant& statistics) const {
    const QVariantMap map = plain(statistics).toMap();
    ListStatistics s;
    s.watching = map.value(QStringLiteral("watching")).toLongLong();
    s.planned = map.value(QStringLiteral("planned")).toLongLong();
    s.watched = map.value(QStringLiteral("watched")).toLongLong();
    s.postponed = map.value(QStringLiteral("postponed")).toLongLong();
    s.dropped = map.value(QStringLiteral("dropped")).toLongLong();
    s.rewatching = map.value(QStringLiteral("rewatching")).toLongLong();
    QVariantList out;
    for (const ProfileStatusSlice& slice : profileStatusSlices(s))
        out << QVariantMap{{QStringLiteral("code"), slice.code},
                           {QStringLiteral("label"), slice.label},
                           {QStringLiteral("count"), slice.count},
                           {QStringLiteral("color"), slice.color}};
    return out;
}

QString ProfileAnalyticsRules::watchTime(double minutes) const {
    return formatWatchTime(std::isfinite(minutes) ? qint64(minutes) : 0, appLanguage());
}

}  // namespace quorvinel

#include "moc_profile_analytics.cpp"
