#include "core/posts/post_date_labels.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"

namespace quorvinel {

QString formatFeedDateLabel(const std::optional<QDateTime>& at, const QString& languageCode, const QDateTime& now) {
    if (!at || !at->isValid()) return {};
    const QDateTime local = at->toLocalTime();
    const QDate day = local.date();
    const QDate today = now.toLocalTime().date();
    const qint64 days = day.daysTo(today);
    const QString clock = QStringLiteral(" • ") + formatClockTime(local);
    if (days == 0) return translateText(QStringLiteral("Сегодня")) + clock;
    if (days == 1) return translateText(QStringLiteral("Вчера")) + clock;
    if (day.year() == today.year())
        return QString::number(day.day()) + u' ' + localizedMonthName(languageCode, day.month()) + clock;
    return formatTwoDigits(day.day()) + u'.' + formatTwoDigits(day.month()) + u'.' + QString::number(day.year()) + clock;
}

QString formatFeedDateLabel(const std::optional<QDateTime>& at) {
    return formatFeedDateLabel(at, appLanguage(), clock::localNow());
}

}  // namespace quorvinel
