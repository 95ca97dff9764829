#include "core/values/server_dates.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace quorvinel {
namespace {

constexpr qint64 kMillisecondsThreshold = 1'000'000'000'000;

std::optional<QDateTime> localFromMilliseconds(qint64 ms) {
    if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds) return std::nullopt;
    QDateTime result = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    if (!result.isValid()) return std::nullopt;
    return result;
}

bool isDigitsOnly(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

// Step 8 of the server date rule.
std::optional<QDateTime> fromPositiveEpoch(qint64 n) {
    if (n <= 0) return std::nullopt;
    return dateTimeFromEpochValue(n);
}

}  // namespace

std::optional<QDateTime> dateTimeFromUnixSeconds(const Json& value) {
    const qint64 n = parseIntOr(value, 0);
    if (n < 1) return std::nullopt;
    if (n > kMaxEpochMilliseconds / 1000) return std::nullopt;
    return localFromMilliseconds(n * 1000);
}

std::optional<QDateTime> dateTimeFromEpochValue(qint64 n) {
    if (n >= kMillisecondsThreshold) return localFromMilliseconds(n);
    if (n < -kMaxEpochMilliseconds / 1000) return std::nullopt;
    return localFromMilliseconds(n * 1000);
}

std::optional<QDateTime> parseServerDateTime(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer() && !value.is_number_unsigned()) return fromPositiveEpoch(value.get<qint64>());
    if (value.is_number_unsigned()) {
        const auto n = parseIntegerText(jsonTextForm(value));  // beyond 64-bit signed: no number
        return n ? fromPositiveEpoch(*n) : std::nullopt;
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        if (!std::isfinite(truncated) || std::fabs(truncated) >= 9.2e18) return std::nullopt;
        return fromPositiveEpoch(qint64(truncated));
    }
    QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty() || text == u"0" || text == u"0000-00-00" || text == u"0000-00-00 00:00:00") return std::nullopt;
    if (isDigitsOnly(text)) {
        const auto n = parseIntegerText(text);
        return n ? fromPositiveEpoch(*n) : std::nullopt;
    }
    const qsizetype dash = text.indexOf(u'-');
    const auto head = parseIntegerText(dash < 0 ? QStringView(text) : QStringView(text).left(dash));
    // No year exceeds 3000: a larger head is a timestamp with a tail.
    if (head && *head > 3000) return dateTimeFromEpochValue(*head);
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0) text[space] = u'T';
    return parseIso8601DateTime(text);
}

std::optional<QDateTime> parseIso8601DateTime(QStringView text) {
    static const QRegularExpression pattern = ecmaRegex(
        uR"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)");
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch()) return std::nullopt;
    auto number = [&](int group, int fallback) {
        const QStringView part = m.capturedView(group);
        return part.isEmpty() ? fallback : int(parseIntegerText(part).value_or(-1));
    };
    const int year = number(1, 0);
    const int month = number(2, 1);
    const int day = number(3, 1);
    int hour = number(4, 0);
    const int minute = number(5, 0);
    const int second = number(6, 0);
    const QStringView fraction = m.capturedView(7);
    int millisecond = 0;
    for (int k = 0; k < 3; ++k) millisecond = millisecond * 10 + (k < fraction.size() ? fraction[k].unicode() - u'0' : 0);

    // Astronomical year numbering (0 is 1 BC); QDate has no year 0.
    QDate date(year > 0 ? year : year - 1, month, day);
    if (!date.isValid() || minute > 59 || second > 59) return std::nullopt;
    if (hour == 24) {
        // "24:00:00" is the end of the day; nothing later is.
        if (minute != 0 || second != 0 || millisecond != 0) return std::nullopt;
        hour = 0;
        date = date.addDays(1);
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) return std::nullopt;

    QDateTime result;
    if (m.capturedView(8).isEmpty()) {
        result = QDateTime(date, time, Qt::LocalTime);
    } else {
        int offsetSeconds = 0;
        if (!m.capturedView(9).isEmpty()) {
            const int offsetHours = number(10, 0);
            const int offsetMinutes = number(11, 0);
            if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
            offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
        }
        result = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds).toLocalTime();
    }
    if (!result.isValid()) return std::nullopt;
    const qint64 ms = result.toMSecsSinceEpoch();
    if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds) return std::nullopt;
    return result;
}

}  // namespace quorvinel
