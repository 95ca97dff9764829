#pragma once

// The small readers every piece of device sync shares. Each is total: an odd
// value gives the stated fallback, so one bad field never fails a record,
// a stored batch or a server reply.

#include "core/enums/app_enums.h"
#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvinel {

// Record times before 2000-01-01 UTC are refused; records from the server may
// lie at most seven days ahead of this device's clock.
inline constexpr qint64 kDeviceSyncMinTimestampMs = 946'684'800'000;
inline constexpr qint64 kDeviceSyncFutureSlackMs = 604'800'000;
// Sync keys read from storage or from the server are 1..240 characters.
inline constexpr qsizetype kDeviceSyncMaxKeyLength = 240;

// toIntOrZero (core/values) with numbers beyond 64 bits clamped to 64 bits.
// Note: the text "12.7" is 0 while the number 12.7 is 12.
qint64 syncIntOrZero(const Json& value);
// syncIntOrZero when it is at least 1 (at least 0), else none; null stays none.
std::optional<qint64> positiveIntOrNull(const Json& value);
std::optional<qint64> nonNegativeIntOrNull(const Json& value);
// A bool stays; else true only for "1", "true" or "yes" (trimmed, any case).
bool parseLenientBool(const Json& value);
// syncIntOrZero; a value in 1..99,999,999,999 is taken as seconds.
qint64 normalizeSyncTimestamp(const Json& value);

// Without C0/C1 controls and bidirectional embeddings, overrides and
// isolates, trimmed, then cut to `maxLength` UTF-16 units, never between the
// two halves of a surrogate pair (the result is then one unit shorter).
QString sanitizeSyncText(const Json& value, qsizetype maxLength);
QString sanitizeSyncText(QStringView text, qsizetype maxLength);

// The address in its parsed text form when it is an absolute http(s) address
// without user information on a public host; else empty.
QString publicWebUrl(const Json& value);
QString publicWebUrl(QStringView text);
// False for local, reserved, private, documentation and link-local hosts,
// IP literals written in odd forms, and names without a dot.
bool isPublicHost(QStringView host);

// 1..24 decimal digits without leading zeros; anything else is "0".
QString normalizeSyncRevision(const Json& value);
// a >= b, both normalised and compared as unbounded integers.
bool isRevisionNotOlder(const QString& a, const QString& b);

std::optional<DeviceSyncProgressKind> parseSyncProgressKind(const Json& value);

// Stored values "read as an integer from their text form": the number 5 and
// the text " 5 " give 5, the number 5.0 and "5x" give none.
std::optional<qint64> syncIntFromTextForm(const Json& value);
// A key as read from storage or a reply: its text form trimmed; none unless
// it is 1..240 characters long.
std::optional<QString> readSyncKey(const Json& value);
// Stored JSON text as an object; none when it is empty, longer than
// `maxLength`, broken or anything but an object.
std::optional<Json> readStoredSyncObject(const QString& text, qsizetype maxLength);
// Of the first `limit` entries of a stored key -> time object, those with a
// good key and a time above 0; empty for anything but an object.
SyncIntMap readSyncIntEntries(const Json& object, qsizetype limit);

// The time in ms the clock shows now.
qint64 deviceSyncNowMs();

}  // namespace quorvinel
