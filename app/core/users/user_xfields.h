#pragma once

// The site engine's packed extra profile fields ("xfields"): pairs of a key,
// "|" and a value, joined by "||". Three readers exist because the callers
// that grew up around them differ in what they accept and decode.

#include "core/json.h"

#include <QMap>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

using XfieldsMap = QMap<QString, QString>;

// For normalizeUserJson and the profile readers of other screens: a text
// (blank or none gives an empty map), no decoding.
XfieldsMap parseXfields(const std::optional<QString>& text);

// UserProfile's reader: a map or a text, no decoding.
XfieldsMap readUserProfileXfields(const Json& value);

// UserAccount's reader: a map or a text; in keys and values "&#124;" becomes
// "|" and "__NEWL__" a CR LF before they are trimmed.
XfieldsMap readUserAccountXfields(const Json& value);

// The first value among `keys` of `map` that is not null, else the first of
// `fieldNames` that the extra fields hold (as a text, even when empty), else
// null.
Json firstOfMapThenXfields(const Json& map, std::initializer_list<std::string_view> keys, const XfieldsMap& xf,
                           std::initializer_list<const char*> fieldNames);
// The first of `fieldNames` that the extra fields hold; none when none.
std::optional<QString> firstXfield(const XfieldsMap& xf, std::initializer_list<const char*> fieldNames);

}  // namespace quorvinel
