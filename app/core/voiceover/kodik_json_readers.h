#pragma once

// Tolerant readers of the voice-over catalog's JSON. None of them fails: a
// value of the wrong kind, NaN, ±infinity or digits past 64 bits give the
// fallback.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// An integer as it is; another number rounded half away from zero;
// otherwise the trimmed text parsed, else its first run of digits, else
// `fallback`.
qint64 readKodikInt(const Json& value, qint64 fallback = 0);
// A boolean as it is; a number when not 0; a text only for "1", "true", "yes".
bool readKodikBool(const Json& value);
// Trimmed, non-empty, distinct texts of a list, at most `limit`.
QStringList readKodikStringList(const Json& value, qsizetype limit = 20);
// Every run of decimal digits of the value's text that is 1 or more.
QList<qint64> positiveNumbersIn(const Json& value);
// Values from the player page: an integer, a rounded number or an integer text.
std::optional<qint64> toIntOrNull(const Json& value);

// The label of an entry: its own label, else "first" or "first-end".
QString readKodikEpisodeLabel(const Json& map, qint64 first, qint64 end);
// The last episode of an entry that starts at `first`: an explicit end key,
// else the numbers named by its label, title or number.
qint64 readKodikEpisodeEnd(const Json& map, qint64 first);

}  // namespace quorvinel
