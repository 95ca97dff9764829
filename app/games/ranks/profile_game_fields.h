#pragma once

// The field readers of the profile game records: among aliases the first
// key whose value is present and not null wins.

#include "core/json.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace quorvinel::profile_game_fields {

using Keys = std::initializer_list<std::string_view>;

// A decimal integer from the value's text; a real number reads as 0.
qint64 intField(const Json& map, Keys keys);
// The text with "," read as "."; 0 when unreadable.
double realField(const Json& map, Keys keys);
// Trimmed; empty results take the fallback.
QString textField(const Json& map, Keys keys, const QString& fallback = {});
// The first key whose trimmed text is not empty.
QString assetField(const Json& map, Keys keys);
// "1", "true", "yes" or "on", trimmed, in any case.
bool boolField(const Json& map, Keys keys);

}  // namespace quorvinel::profile_game_fields
