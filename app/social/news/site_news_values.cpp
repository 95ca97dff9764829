#include "social/news/site_news_values.h"

#include <QTimeZone>

#include <cmath>

namespace quorvinel {
namespace {

constexpr qint64 kMaxInstantMs = 8'640'000'000'000'000LL;

QString textOf(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    if (value.is_number_unsigned()) return QString::number(value.get<quint64>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(value.dump());
}

}  // namespace

std::optional<QDateTime> parseNewsDate(const Json& value) {
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    QString text = textOf(value).trimmed();
    if (text.isEmpty() || text == u"0") return std::nullopt;
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    if (whole && number > 0) {
        const qint64 ms = number > 1'000'000'000'000LL ? number : (number <= kMaxInstantMs / 1000 ? number * 1000 : -1);
        if (ms > 0 && ms <= kMaxInstantMs) return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0) text[blank] = u'T';
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toLocalTime();
}

QString decodeNumericEntityText(const QString& whole, const QString& digits) {
    bool ok = false;
    const qulonglong code = digits.toULongLong(&ok);
    // Surrogate halves are no characters of their own.
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return whole;
    const char32_t character = char32_t(code);
    return QString::fromUcs4(&character, 1);
}

QString decodeNumericEntity(const QRegularExpressionMatch& match) {
    if (!match.hasMatch()) return {};
    return decodeNumericEntityText(match.captured(0), match.captured(1));
}

QString news::formatCompactCount(qint64 n) {
    if (n < 1) return QStringLiteral("0");
    if (n < 1000) return QString::number(n);
    if (n < 10'000) return QString::number(double(n) / 1000, 'f', 1) + u'K';
    if (n < 1'000'000) return QString::number(double(n) / 1000, 'f', 0) + u'K';
    if (n < 10'000'000) return QString::number(double(n) / 1'000'000, 'f', 1) + u'M';
    return QString::number(double(n) / 1'000'000, 'f', 0) + u'M';
}

}  // namespace quorvinel
