#include "core/values/json_value_readers.h"

#include "core/values/ecma_regex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quorvinel {
namespace {

const Json& nullJson() {
    static const Json value;
    return value;
}

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9') value = u - u'0';
    else if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
    return value < base ? value : -1;
}

// An integer held by the value itself, when it fits in 64 bits.
std::optional<qint64> heldInteger(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u <= quint64(std::numeric_limits<qint64>::max())) return qint64(u);
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> parseIntegerText(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimSpace(text[start].unicode())) ++start;
    while (end > start && isTrimSpace(text[end - 1].unicode())) --end;
    if (start == end) return std::nullopt;
    bool negative = false;
    if (text[start] == u'+' || text[start] == u'-') {
        negative = text[start] == u'-';
        ++start;
    }
    int base = 10;
    if (end - start > 2 && text[start] == u'0' && (text[start + 1] == u'x' || text[start + 1] == u'X')) {
        base = 16;
        start += 2;
    }
    if (start == end) return std::nullopt;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (qsizetype i = start; i < end; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) return std::nullopt;
        if (value > (limit - quint64(digit)) / quint64(base)) return std::nullopt;  // overflow
        value = value * quint64(base) + quint64(digit);
    }
    if (negative) return value == limit ? std::numeric_limits<qint64>::min() : -qint64(value);
    return qint64(value);
}

QString doubleTextForm(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // Shortest round-trip digits, then laid out as the ECMAScript number
    // form does, with ".0" after integral values.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int k = int(digits.size());
    const int n = std::stoi(scientific.substr(e + 1)) + 1;  // value = 0.digits × 10^n
    std::string out;
    if (k <= n && n <= 21) {
        out = digits + std::string(size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        const int exponent = n - 1;
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    if (value < 0) out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QString jsonTextForm(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::string: return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer: return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    case Json::value_t::number_float: return doubleTextForm(value.get<double>());
    default: return dumpJsonText(value);
    }
}

const Json& jsonValueAt(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullJson();
    const auto it = map.find(std::string(key));
    return it == map.end() ? nullJson() : *it;
}

const Json& firstPresentValue(const Json& map, std::initializer_list<std::string_view> keys) {
    if (!map.is_object()) return nullJson();
    for (std::string_view key : keys) {
        const auto it = map.find(std::string(key));
        if (it != map.end()) return *it;
    }
    return nullJson();
}

const Json& firstNonNullValue(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (!value.is_null()) return value;
    }
    return nullJson();
}

QString readJsonString(const Json& value) {
    if (value.is_null()) return {};
    return trimmedText(jsonTextForm(value));
}

std::optional<QString> nonEmptyText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> meaningfulText(const Json& value) {
    auto text = nonEmptyText(value);
    if (!text) return std::nullopt;
    const QString lower = text->toLower();
    if (lower == u"none" || lower == u"null") return std::nullopt;
    return text;
}

std::optional<QString> nonZeroText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty() || text == u"0") return std::nullopt;
    return text;
}

qint64 parseIntOrZero(const Json& value) { return parseIntOr(value, 0); }

qint64 parseIntOr(const Json& value, qint64 fallback) {
    if (value.is_null()) return fallback;
    if (const auto held = heldInteger(value)) return *held;
    return parseIntegerText(jsonTextForm(value)).value_or(fallback);
}

qint64 parseIntOrRound(const Json& value, qint64 fallback) {
    if (value.is_null()) return fallback;
    if (const auto held = heldInteger(value)) return *held;
    if (value.is_number_float()) {
        const double rounded = std::round(value.get<double>());  // halves away from zero
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) {
            return fallback;
        }
        return qint64(rounded);
    }
    return parseIntegerText(trimmedText(jsonTextForm(value))).value_or(fallback);
}

qint64 toIntOrZero(const Json& value, IntegerBeyondRange beyond) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const bool zero = beyond == IntegerBeyondRange::Zero;
    if (value.is_null()) return 0;
    if (const auto held = heldInteger(value)) return *held;
    if (value.is_number_unsigned()) return zero ? 0 : kMax;
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return 0;
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        if (number >= 9223372036854775808.0) return zero ? 0 : kMax;
        if (number < -9223372036854775808.0) return zero ? 0 : kMin;
        return qint64(std::trunc(number));
    }
    const QString text = trimmedText(jsonTextForm(value));
    qsizetype digits = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (digits == text.size()) return 0;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return 0;
    }
    return parseIntegerText(text).value_or(0);
}

std::optional<qint64> parseNullableInt(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (const auto held = heldInteger(value)) return held;
    return parseIntegerText(trimmedText(jsonTextForm(value)));
}

bool parseBoolFlag(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    const QString text = trimmedText(jsonTextForm(value)).toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

bool parseBoolOr(const Json& value, bool fallback) {
    if (value.is_null()) return fallback;
    if (value.is_boolean()) return value.get<bool>();
    const QString text = trimmedText(jsonTextForm(value)).toLower();
    if (text == u"1" || text == u"true" || text == u"yes") return true;
    if (text == u"0" || text == u"false" || text == u"no") return false;
    return fallback;
}

}  // namespace quorvinel
