#include "core/catalog/catalog_readers.h"

#include "core/values/json_value_readers.h"

#include <cmath>

namespace quorvinel {
namespace {

std::optional<qint64> fromDouble(double value) {
    if (!std::isfinite(value) || value <= -9223372036854775808.0 || value >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return qint64(value);
}

}  // namespace

qint64 parseIntRounded(const Json& value, qint64 fallback) {
    if (value.is_null()) return fallback;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(INT64_MAX)) return fallback;
        return value.get<qint64>();
    }
    if (value.is_number_float()) return fromDouble(std::trunc(value.get<double>())).value_or(fallback);
    const QString text = jsonTextForm(value).trimmed();
    if (const std::optional<qint64> whole = parseIntegerText(text)) return *whole;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) return fallback;
    return fromDouble(std::round(number)).value_or(fallback);
}

QString trimmedOr(const Json& value, const QString& fallback) {
    const QString text = value.is_null() ? QString() : jsonTextForm(value).trimmed();
    return text.isEmpty() ? fallback : text;
}

}  // namespace quorvinel
