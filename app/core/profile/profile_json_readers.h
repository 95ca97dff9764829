#pragma once

// Tolerant readers of profile replies. Each takes a map and its alternative
// keys in order; a key counts only when it holds a non-null value, and the
// first such key decides, whatever its value's type.

#include "core/json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

using JsonKeys = std::initializer_list<std::string_view>;

// The first non-null value under `keys`, else null.
const Json& firstFlexibleValue(const Json& map, JsonKeys keys);
// That value's text, trimmed; "" when none.
QString readFlexibleText(const Json& map, JsonKeys keys);
// None when no key is present; a number truncated; any other value's trimmed
// text as a decimal integer, none when it does not parse ("12.9" does not).
std::optional<qint64> readFlexibleIntOrNull(const Json& map, JsonKeys keys);
qint64 readFlexibleInt(const Json& map, JsonKeys keys, qint64 fallback = 0);
// A boolean as it is; a number: not 0; any other value: its trimmed,
// lower-cased text is one of "1", "true", "yes", "on", "enabled", "selected".
bool readFlexibleBool(const Json& map, JsonKeys keys, bool fallback = false);
// The same rules on a single value (null: the fallback / none).
std::optional<qint64> flexibleIntOf(const Json& value);
bool flexibleBoolOf(const Json& value, bool fallback = false);

// A copy of a map value; an empty map for anything else.
Json asJsonMap(const Json& value);
// `base` with every entry of `over` laid over it (both maps).
Json overlaidMap(Json base, const Json& over);

}  // namespace quorvinel
