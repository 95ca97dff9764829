#include "games/ranks/profile_game_fields.h"

#include "core/values/json_value_readers.h"

#include <cmath>

namespace quorvinel::profile_game_fields {

qint64 intField(const Json& map, Keys keys) {
    const Json& value = firstNonNullValue(map, keys);
    if (value.is_number_float() || value.is_boolean()) return 0;
    return toIntOrZero(value);
}

double realField(const Json& map, Keys keys) {
    QString text = readJsonString(firstNonNullValue(map, keys));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

QString textField(const Json& map, Keys keys, const QString& fallback) {
    const QString text = readJsonString(firstNonNullValue(map, keys));
    return text.isEmpty() ? fallback : text;
}

QString assetField(const Json& map, Keys keys) {
    for (std::string_view key : keys) {
        const QString text = readJsonString(jsonValueAt(map, key));
        if (!text.isEmpty()) return text;
    }
    return {};
}

bool boolField(const Json& map, Keys keys) {
    const QString text = readJsonString(firstNonNullValue(map, keys)).toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

}  // namespace quorvinel::profile_game_fields
