#include "daily_wheel_values.h"

#include "core/values/json_value_readers.h"

#include <cmath>
#include <limits>

namespace quorvinel::wheel {

QString readText(const Json& value) { return readJsonString(value); }

qint64 readInteger(const Json& value) {
    // Through the text form, so a JSON 3.0 ("3.0") is no integer.
    const QString text = readText(value);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return 0;
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        const quint64 digit = c - u'0';
        if (result > (limit - digit) / 10) return 0;
        result = result * 10 + digit;
    }
    if (negative) return result == limit ? std::numeric_limits<qint64>::min() : -qint64(result);
    return qint64(result);
}

double readDecimal(const Json& value) {
    QString text = readText(value);
    text.replace(u',', u'.');
    if (text.isEmpty()) return 0;
    // Plain decimal forms only: no hex, no "nan"/"inf" words.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E')) return 0;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);  // C locale
    // A percentage that overflows would reach the painters as infinity.
    return ok && std::isfinite(number) ? number : 0;
}

namespace {
QString lowerText(const Json& value) { return readText(value).toLower(); }
}  // namespace

bool readFlag3(const Json& value) {
    const QString text = lowerText(value);
    return text == u"1" || text == u"true" || text == u"yes";
}

bool readFlag4(const Json& value) { return readFlag3(value) || lowerText(value) == u"on"; }

const Json& pick(const Json& map, std::initializer_list<std::string_view> keys) {
    return firstNonNullValue(map, keys);
}

const Json& mapOrEmpty(const Json& value) {
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

}  // namespace quorvinel::wheel
