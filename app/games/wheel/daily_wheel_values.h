#pragma once

// The wheel's tolerant value readers. Every field of a wheel record is read
// through one of them from the first of its keys whose value is not null
// (even when that value is empty); none of them fails.

#include "core/json.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <string_view>

namespace quorvinel::wheel {

// The value's text form, trimmed; "" for null.
QString readText(const Json& value);
// The text reading as a whole decimal number with an optional sign, in 64
// bits; anything else 0 (so 4.0, "4.5", "1e3" and full-width digits give 0).
qint64 readInteger(const Json& value);
// The text reading with "," read as ".", as a finite decimal; else 0.
double readDecimal(const Json& value);
// "1", "true", "yes" (any case).
bool readFlag3(const Json& value);
// "1", "true", "yes", "on" (any case).
bool readFlag4(const Json& value);

// The first value among `keys` that is present and not null.
const Json& pick(const Json& map, std::initializer_list<std::string_view> keys);
// A map as it is; anything else an empty map.
const Json& mapOrEmpty(const Json& value);

// Every map of a list read with `read`, in the list's order; other elements
// skipped; anything but a list gives an empty list.
template <typename T, typename Read>
QList<T> readMapList(const Json& value, Read read) {
    QList<T> out;
    if (!value.is_array()) return out;
    for (const Json& item : value) {
        if (item.is_object()) out.append(read(item));
    }
    return out;
}

}  // namespace quorvinel::wheel
