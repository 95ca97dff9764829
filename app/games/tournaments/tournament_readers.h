#pragma once

// The lenient readers every tournament record uses. None of them fails.

#include "core/json.h"
#include "core/values/json_value_readers.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <string_view>

namespace quorvinel {

// A boolean as is; a number: not 0; a text (trimmed, lower case): "1",
// "true", "yes" or "on".
bool readTournamentFlag(const Json& value);
// A number as a real; a text with "," read as "."; 0 otherwise. Never NaN
// or infinite: such values read 0.
double readTournamentReal(const Json& value);
// "person", "director" or "anime".
QString normalizeTournamentEntityType(const Json& value);
// The value when it is an object, else an empty object.
const Json& asJsonObject(const Json& value);
// ≤ 0 → 10, else 1..10.
qint64 clampCommentsLimit(const Json& value);
// The first object among the reply's "result", "data" and "message"; else
// the reply itself.
const Json& unwrapTournamentReply(const Json& reply);

// Each object of a list read with `parse`, in order; other items skipped;
// anything but a list gives an empty list.
template <typename T, typename Parse>
QList<T> parseJsonObjectList(const Json& value, Parse parse) {
    QList<T> out;
    if (!value.is_array()) return out;
    for (const Json& item : value) {
        if (item.is_object()) out.append(parse(item));
    }
    return out;
}

namespace tournament {
// The first value among `keys` that is not null.
inline const Json& pick(const Json& map, std::initializer_list<std::string_view> keys) {
    return firstNonNullValue(map, keys);
}
inline QString textAt(const Json& map, std::initializer_list<std::string_view> keys) {
    return readJsonString(pick(map, keys));
}
inline qint64 integer(const Json& map, std::initializer_list<std::string_view> keys) {
    return toIntOrZero(pick(map, keys));
}
// Nested lists deeper than this are not read: a hostile reply cannot
// exhaust the stack.
inline constexpr int kMaxListDepth = 16;
}  // namespace tournament

}  // namespace quorvinel
