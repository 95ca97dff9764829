#include "core/profile/profile_json_readers.h"

#include "core/values/json_value_readers.h"

#include <cmath>
#include <limits>

namespace quorvinel {

const Json& firstFlexibleValue(const Json& map, JsonKeys keys) { return firstNonNullValue(map, keys); }

QString readFlexibleText(const Json& map, JsonKeys keys) { return readJsonString(firstFlexibleValue(map, keys)); }

std::optional<qint64> flexibleIntOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18) return std::nullopt;
        return qint64(number);
    }
    bool ok = false;
    const qint64 parsed = jsonTextForm(value).trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return parsed;
}

std::optional<qint64> readFlexibleIntOrNull(const Json& map, JsonKeys keys) {
    return flexibleIntOf(firstFlexibleValue(map, keys));
}

qint64 readFlexibleInt(const Json& map, JsonKeys keys, qint64 fallback) {
    return readFlexibleIntOrNull(map, keys).value_or(fallback);
}

bool flexibleBoolOf(const Json& value, bool fallback) {
    if (value.is_null()) return fallback;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    const QString text = jsonTextForm(value).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes") ||
           text == QLatin1String("on") || text == QLatin1String("enabled") || text == QLatin1String("selected");
}

bool readFlexibleBool(const Json& map, JsonKeys keys, bool fallback) {
    return flexibleBoolOf(firstFlexibleValue(map, keys), fallback);
}

Json asJsonMap(const Json& value) { return value.is_object() ? value : Json::object(); }

Json overlaidMap(Json base, const Json& over) {
    if (!base.is_object()) base = Json::object();
    if (over.is_object())
        for (const auto& [key, value] : over.items()) base[key] = value;
    return base;
}

}  // namespace quorvinel
