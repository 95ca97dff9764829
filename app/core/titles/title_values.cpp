#include "core/titles/title_values.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <string>
#include <limits>

namespace quorvinel::titles {

std::optional<QString> valueText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return jsonTextForm(value);
}

QString textOrEmpty(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

QString trimmedValueText(const Json& value) { return trimmedText(textOrEmpty(value)); }

std::optional<QString> nonBlankText(const Json& value) {
    QString text = trimmedValueText(value);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<double> parseRealText(QStringView text) {
    const QString t = trimmedText(text);
    if (t == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == u"Infinity" || t == u"+Infinity") return std::numeric_limits<double>::infinity();
    if (t == u"-Infinity") return -std::numeric_limits<double>::infinity();
    static const QRegularExpression number = ecmaRegex(u"^([+-]?)((?:(\\d+)\\.?\\d*|\\.\\d+)(?:[eE]([+-]?\\d+))?)$");
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const bool negative = m.capturedView(1) == u"-";
    const std::string digits = m.captured(2).toStdString();
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range: an infinity when the text is huge, zero
        // when it is tiny, as the server's language reads it.
        qsizetype integral = 0;
        for (QChar c : m.capturedView(3)) {
            if (integral > 0 || c != u'0') ++integral;
        }
        const qint64 exponent = parseIntegerText(m.capturedView(4)).value_or(0);
        value = integral + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

const Json& member(const Json& map, std::string_view key) { return jsonValueAt(map, key); }

bool hasValue(const Json& map, std::string_view key) { return !jsonValueAt(map, key).is_null(); }

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<QString> percentDecoded(const QString& text) {
    if (!text.contains(u'%')) return text;
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes += utf8[i];
            continue;
        }
        if (i + 2 >= utf8.size()) return std::nullopt;
        const int hi = hexDigit(utf8[i + 1]);
        const int lo = hexDigit(utf8[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes += char(hi * 16 + lo);
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return decoded;
}

QString percentDecodedIfEncodedMarkup(const QString& text) {
    if (!text.contains(u"%3C") && !text.contains(u"%3E") && !text.contains(u"%22")) return text;
    return percentDecoded(text).value_or(text);
}

Json textList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(text.toStdString());
    return list;
}

}  // namespace quorvinel::titles
