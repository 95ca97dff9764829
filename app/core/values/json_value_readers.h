#pragma once

// Total readers of decoded server JSON: the same field may arrive as a
// number, a numeric text, a boolean, "1"/"0", an empty text, "null" or not at
// all. None of them fails; an odd value gives the stated fallback, so one
// malformed field never fails a whole record.

#include "core/json.h"

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

// The integer text rule: an optional "+" or "-", then ASCII decimal digits
// or "0x"/"0X" and hex digits, white space around ignored. No fractions, no
// octal; a value outside 64 bits is no number.
std::optional<qint64> parseIntegerText(QStringView text);

// The text form of a double as the server-side language prints it: "4.0",
// "0.1", "1e+21", "1.5e-7", "NaN", "Infinity".
QString doubleTextForm(double value);

// The text form of any value: a text as it is, "null", "true"/"false",
// integers in decimal, doubles by doubleTextForm, lists and maps as compact JSON.
QString jsonTextForm(const Json& value);

// Lookups in a record. A value that is not a map, or a missing key, gives null.
const Json& jsonValueAt(const Json& map, std::string_view key);
// The value of the first key that is present, whatever it holds (null when none is).
const Json& firstPresentValue(const Json& map, std::initializer_list<std::string_view> keys);
// The value of the first key whose value is not null (null when none).
const Json& firstNonNullValue(const Json& map, std::initializer_list<std::string_view> keys);

// null → ""; otherwise the text form, trimmed.
QString readJsonString(const Json& value);
// null → none; the trimmed text form, none when empty.
std::optional<QString> nonEmptyText(const Json& value);
// nonEmptyText, and none as well for "none" and "null" in any letter case.
std::optional<QString> meaningfulText(const Json& value);
// null → none; the trimmed text form, none when empty or exactly "0".
std::optional<QString> nonZeroText(const Json& value);

// null → 0; an integer → itself; otherwise the integer text rule on the text
// form, 0 when it does not parse (so the number 4.0 gives 0).
qint64 parseIntOrZero(const Json& value);
// What a number outside 64 bits reads as.
enum class IntegerBeyondRange { Zero, NearestBound };
// null → 0; an integer → itself; another number truncated toward zero (NaN
// → 0; beyond 64 bits → `beyond`); otherwise the trimmed text form as a
// decimal integer with an optional sign, 0 when it does not parse or does
// not fit. Unlike parseIntOrZero the number 4.0 gives 4 and "0x10" gives 0.
qint64 toIntOrZero(const Json& value, IntegerBeyondRange beyond = IntegerBeyondRange::Zero);
// parseIntOrZero with `fallback` for null and unparsable values.
qint64 parseIntOr(const Json& value, qint64 fallback = 0);
// As parseIntOr, but a double is rounded half away from zero (4.5 → 5);
// NaN, infinities and doubles beyond 64 bits give the fallback.
qint64 parseIntOrRound(const Json& value, qint64 fallback = 0);
// null → none; an integer → itself; otherwise the rule on the trimmed text.
std::optional<qint64> parseNullableInt(const Json& value);

// null → false; a boolean → itself; otherwise true exactly for "1", "true"
// or "yes" (trimmed, any case).
bool parseBoolFlag(const Json& value);
// null → fallback; a boolean → itself; "1"/"true"/"yes" → true,
// "0"/"false"/"no" → false; any other text → fallback.
bool parseBoolOr(const Json& value, bool fallback = false);

}  // namespace quorvinel
