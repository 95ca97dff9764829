#pragma once

// Pieces of the date labels that messages, posts and other lists share.

#include <QDateTime>
#include <QString>

namespace quorvinel {

// The month's name in the genitive ("5 марта"): "uk" Ukrainian, "en"
// English, any other code Russian; "" outside 1..12.
QString localizedMonthName(const QString& languageCode, int month);
// Left-filled with "0" to two characters.
QString formatTwoDigits(qint64 value);
// "HH:mm" of the local time.
QString formatClockTime(const QDateTime& at);
// "dd.MM.yyyy HH:mm" of the local time of `msSinceEpoch`.
QString formatDateTimeDmyHm(qint64 msSinceEpoch);
// "dd.MM HH:mm" of the time in the zone it carries; "" for an invalid time.
QString formatShortDateTime(const QDateTime& at);

}  // namespace quorvinel
