#include "core/values/date_texts.h"

#include <array>

namespace quorvinel {
namespace {

constexpr std::array<const char*, 12> kRussianMonths{"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                                     "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr std::array<const char*, 12> kUkrainianMonths{"січня",  "лютого",  "березня",  "квітня", "травня",   "червня",
                                                       "липня",  "серпня",  "вересня",  "жовтня", "листопада", "грудня"};
constexpr std::array<const char*, 12> kEnglishMonths{"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};

}  // namespace

QString localizedMonthName(const QString& languageCode, int month) {
    if (month < 1 || month > 12) return {};
    const QString code = languageCode.toLower();
    const auto& names = code == u"uk" ? kUkrainianMonths : code == u"en" ? kEnglishMonths : kRussianMonths;
    return QString::fromUtf8(names[size_t(month - 1)]);
}

QString formatTwoDigits(qint64 value) { return QString::number(value).rightJustified(2, u'0'); }

// The time's own hour and minute, in whatever zone it is given: callers
// convert to local time where they show local time.
QString formatClockTime(const QDateTime& at) {
    const QTime time = at.time();
    return formatTwoDigits(time.hour()) + u':' + formatTwoDigits(time.minute());
}

QString formatDateTimeDmyHm(qint64 msSinceEpoch) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime();
    const QDate day = at.date();
    return formatTwoDigits(day.day()) + u'.' + formatTwoDigits(day.month()) + u'.' + QString::number(day.year()) + u' ' +
           formatClockTime(at);
}

QString formatShortDateTime(const QDateTime& at) {
    if (!at.isValid()) return {};
    const QDate d = at.date();
    const QTime t = at.time();
    return formatTwoDigits(d.day()) + u'.' + formatTwoDigits(d.month()) + u' ' + formatTwoDigits(t.hour()) + u':' +
           formatTwoDigits(t.minute());
}

}  // namespace quorvinel
