#pragma once

// Small readers shared by the title record's readers (not part of the
// library's interface).

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorvinel::titles {

// The text form of a value as stored, untrimmed; none for an absent (null) value.
std::optional<QString> valueText(const Json& value);
// valueText, with the empty text for an absent value.
QString textOrEmpty(const Json& value);
// The trimmed text, the empty text for an absent value.
QString trimmedValueText(const Json& value);
// The trimmed text; none when absent or empty.
std::optional<QString> nonBlankText(const Json& value);

// A real-number text: optional sign, digits with an optional fraction and
// exponent, or "NaN" / "Infinity"; white space around it ignored.
std::optional<double> parseRealText(QStringView text);

// The value of a key of a map; null when the value is no map or lacks the key.
const Json& member(const Json& map, std::string_view key);
// Whether a map holds a non-null value under the key.
bool hasValue(const Json& map, std::string_view key);

// RFC 3986 percent-decoding of UTF-8; none when a sequence or the bytes are malformed.
std::optional<QString> percentDecoded(const QString& text);
// percentDecoded when the text holds "%3C", "%3E" or "%22", else the text.
QString percentDecodedIfEncodedMarkup(const QString& text);

// The map forms of records, and texts, as JSON lists.
template <typename T>
Json mapList(const QList<T>& items) {
    Json list = Json::array();
    for (const T& item : items) list.push_back(item.toMap());
    return list;
}

Json textList(const QStringList& texts);

}  // namespace quorvinel::titles
