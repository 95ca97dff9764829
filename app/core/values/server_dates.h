#pragma once

// Dates sent by the server: unix time in seconds or milliseconds, or
// database date texts with their zero values. Every reader answers a local
// date-time or none; an instant the date type cannot hold (beyond
// 8,640,000,000,000,000 ms either side of the epoch) is none as well, so a
// wild value never fails the record it belongs to.

#include "core/json.h"

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace quorvinel {

inline constexpr qint64 kMaxEpochMilliseconds = 8'640'000'000'000'000;

// n = parseIntOr(value, 0); none when n < 1; else n seconds after the epoch.
std::optional<QDateTime> dateTimeFromUnixSeconds(const Json& value);

// n below 1,000,000,000,000 counts as seconds, from there on as milliseconds.
std::optional<QDateTime> dateTimeFromEpochValue(qint64 n);

// Date fields of user records: numbers, digit texts, "0000-00-00 00:00:00"
// zero values, timestamps with a dash tail, or ISO 8601 texts.
std::optional<QDateTime> parseServerDateTime(const Json& value);

// An ISO 8601 date or date-time: "2024-03-05", "2024-03-05T10:20:30",
// optional fraction, optional "Z" or offset (±hh, ±hhmm, ±hh:mm); a space
// may stand for "T" and the separators may be left out ("20240305T102030").
// Without a zone the text is local time. The result is local time; a text
// that is no valid date or time (month 13, "25:00") is none.
std::optional<QDateTime> parseIso8601DateTime(QStringView text);

}  // namespace quorvinel
