#pragma once

// Readers of the values the player page reports: none of them fails, a
// value of another kind gives the fallback.

#include "core/json.h"
#include "core/voiceover/kodik_json_readers.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace quorvinel::kodik_page {

// A member of an object, or null.
inline const Json& memberOf(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// A text as it is; none for anything else.
inline std::optional<QString> textOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return jsonToQString(value);
}

// A number, or a text that reads as one.
inline std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    bool ok = false;
    const double number = jsonToQString(value).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// True, or a text that reads "true" in any letter case.
inline bool trueOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    const std::optional<QString> text = textOf(value);
    return text && text->trimmed().toLower() == u"true";
}

// An episode or season the page reports, at most `max`; below 1 as given.
inline std::optional<qint64> boundedReport(const Json& value, qint64 max) {
    const std::optional<qint64> number = toIntOrNull(value);
    if (!number || *number < 1) return number;
    return std::min(*number, max);
}

}  // namespace quorvinel::kodik_page
