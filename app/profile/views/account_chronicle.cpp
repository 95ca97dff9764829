#include "profile/views/account_chronicle.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "core/values/russian_plural.h"

#include <QJSValue>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvinel {
namespace {

const std::array<const char*, kChronicleTopRank + 1> kRankNames = {
    "Новоприбывший",        "Искатель сакуры",    "Ученик сэмпая",        "Хранитель сезонов",
    "Покоритель онгоингов", "Ветеран эфира",      "Мастер марафонов",     "Странник миров",
    "Хронист историй",      "Страж фандома",      "Сэнпай десятилетия",   "Хранитель порталов",
    "Повелитель сезонов",   "Мудрец анимевселенной", "Сёгун коллекции",   "Архивариус эпохи",
    "Звёздный наставник",   "Легендарный отаку",  "Владыка хроник",       "Бессмертный сэнпай",
    "Легенда Quorvinel",
};

AccountChronicle emptyChronicle() { return AccountChronicle{}; }

}  // namespace

ChronicleRank chronicleRank(int index) {
    const int i = std::clamp(index, 0, kChronicleTopRank);
    return ChronicleRank{i, QString::fromUtf8(kRankNames[size_t(i)])};
}

QDate chronicleAnniversary(const QDate& registration, int year) {
    if (!registration.isValid()) return {};
    const int month = registration.month();
    const int last = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(registration.day(), last));
}

AccountChronicle computeAccountChronicle(const std::optional<QDateTime>& registration, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    if (!registration || !registration->isValid() || !today.isValid()) return emptyChronicle();
    const QDateTime reg = registration->toLocalTime();
    const QDate regDay = reg.date();
    if (!regDay.isValid() || regDay > today) return emptyChronicle();

    AccountChronicle out;
    out.hasDate = true;
    out.registration = reg;
    int years = today.year() - regDay.year();
    if (today < chronicleAnniversary(regDay, today.year())) --years;
    out.fullYears = std::max(0, years);
    out.rank = chronicleRank(out.fullYears);
    out.daysWithUs = int(std::max<qint64>(0, regDay.daysTo(today)));
    if (out.fullYears >= kChronicleTopRank) {
        out.nextRank.reset();
        out.nextRankDate.reset();
        out.daysToNextRank = 0;
        out.progress = 1;
        return out;
    }
    const QDate reached = chronicleAnniversary(regDay, regDay.year() + out.fullYears);
    const QDate next = chronicleAnniversary(regDay, regDay.year() + out.fullYears + 1);
    out.nextRank = chronicleRank(out.rank.index + 1);
    out.nextRankDate = next;
    const qint64 span = reached.daysTo(next);
    out.progress = span > 0 ? std::clamp(double(reached.daysTo(today)) / double(span), 0.0, 1.0) : 0.0;
    out.daysToNextRank = int(std::max<qint64>(0, today.daysTo(next)));
    return out;
}

QString tenureYearsUnit(qint64 count, const QString& language) {
    if (language == u"en") return (count == 1 || count == -1) ? QStringLiteral("year") : QStringLiteral("years");
    if (language == u"uk")
        return russianPluralForm(count, QStringLiteral("рік"), QStringLiteral("роки"), QStringLiteral("років"));
    return russianPluralForm(count, QStringLiteral("год"), QStringLiteral("года"), QStringLiteral("лет"));
}

QString russianDaysUnit(qint64 count) {
    return russianPluralForm(count, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней"));
}

QString formatLastActivity(const std::optional<QDateTime>& last, const QDateTime& now) {
    if (!last || !last->isValid()) return translateText(QStringLiteral("Активность не зафиксирована"));
    const qint64 seconds = last->secsTo(now);
    if (seconds < 120) return translateText(QStringLiteral("Совсем недавно"));
    if (seconds < 3600)
        return translateTextWith(QStringLiteral("{count} мин. назад"), {{QStringLiteral("count"), seconds / 60}});
    if (seconds < 24 * 3600)
        return translateTextWith(QStringLiteral("{count} ч. назад"), {{QStringLiteral("count"), seconds / 3600}});
    if (seconds < 7 * 24 * 3600)
        return translateTextWith(QStringLiteral("{count} дн. назад"), {{QStringLiteral("count"), seconds / 86400}});
    return translateText(QStringLiteral("Был(а) в сети ранее"));
}

QString formatChronicleDateTime(const std::optional<QDateTime>& time, const QString& language) {
    if (!time || !time->isValid()) return translateText(QStringLiteral("Нет данных"));
    const QDateTime local = time->toLocalTime();
    const QLocale locale(language.isEmpty() ? QStringLiteral("ru") : language);
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(" · ") +
           local.time().toString(QStringLiteral("HH:mm"));
}

ChronicleHeroine chronicleHeroine(int rankIndex) {
    if (rankIndex >= 15)
        return {QStringLiteral("assets/daily_carousel/heroines/hikari_x10.webp"), QColor(QStringLiteral("#FFCE61"))};
    if (rankIndex >= 10)
        return {QStringLiteral("assets/daily_carousel/heroines/reina_x5.webp"), QColor(QStringLiteral("#FF69BE"))};
    if (rankIndex >= 5)
        return {QStringLiteral("assets/daily_carousel/heroines/mira_x2.webp"), QColor(QStringLiteral("#8F7CFF"))};
    return {QStringLiteral("assets/daily_carousel/heroines/airi_x1.webp"), QColor(QStringLiteral("#62DFFF"))};
}

std::optional<QDateTime> chronicleTimeOf(const QVariant& value) {
    QVariant v = value;
    if (v.canConvert<QJSValue>() && v.metaType() == QMetaType::fromType<QJSValue>()) v = v.value<QJSValue>().toVariant();
    if (v.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime t = v.toDateTime();
        if (t.isValid()) return t;
    }
    return std::nullopt;
}

QVariantMap AccountChronicleRules::chronicle(const QVariant& registration) const {
    const AccountChronicle c = computeAccountChronicle(chronicleTimeOf(registration), clock::localNow());
    const ChronicleHeroine heroine = chronicleHeroine(c.rank.index);
    return {
        {QStringLiteral("hasDate"), c.hasDate},
        {QStringLiteral("year"), c.registration ? c.registration->date().year() : 0},
        {QStringLiteral("registration"), c.registration ? QVariant(*c.registration) : QVariant()},
        {QStringLiteral("daysWithUs"), c.daysWithUs},
        {QStringLiteral("daysUnit"), russianDaysUnit(c.daysWithUs)},
        {QStringLiteral("fullYears"), c.fullYears},
        {QStringLiteral("yearsUnit"), tenureYearsUnit(c.fullYears, appLanguage())},
        {QStringLiteral("rankIndex"), c.rank.index},
        {QStringLiteral("rankName"), c.rank.name},
        {QStringLiteral("nextRankName"), c.nextRank ? c.nextRank->name : QString()},
        {QStringLiteral("top"), c.hasDate && !c.nextRank},
        {QStringLiteral("daysToNextRank"), c.daysToNextRank},
        {QStringLiteral("progress"), c.progress},
        {QStringLiteral("heroine"), heroine.asset},
        {QStringLiteral("accent"), heroine.accent},
    };
}

QString AccountChronicleRules::lastActivityText(const QVariant& last) const {
    return formatLastActivity(chronicleTimeOf(last), clock::localNow());
}

QString AccountChronicleRules::dateTimeText(const QVariant& time) const {
    return formatChronicleDateTime(chronicleTimeOf(time), appLanguage());
}

}  // namespace quorvinel

#include "moc_account_chronicle.cpp"
