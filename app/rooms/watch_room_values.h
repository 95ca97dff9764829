#pragma once

// Tolerant readers of watch-room payloads: every key may be missing, numbers
// may come as text, flags in several forms. Shared by the room records, the
// room's page events and its chat, so all of them read a value the same way.
// "None" is a missing key or JSON null; none of these ever throws.

#include "core/enums/app_enums.h"
#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

// The value's text form; the empty text for none. Not trimmed.
QString readRoomText(const Json& value);
// None → fallback; an integer → itself; another number → its integer part
// (NaN, infinities and values beyond 64 bits → fallback); anything else →
// its trimmed text as a decimal integer, fallback when it is none.
qint64 readRoomInt(const Json& value, qint64 fallback = 0);
// None → fallback; a number → itself; anything else → its trimmed text with
// "," read as "." as a decimal number. Never NaN or infinite: those give the
// fallback, from a number or from text ("nan", "inf").
double readRoomReal(const Json& value, double fallback = 0);
// None → fallback; a boolean → itself; a number → not 0; a text (trimmed,
// any case): "1"/"true"/"yes"/"on" → true, "0"/"false"/"no"/"off" → false,
// anything else → fallback.
bool readRoomFlag(const Json& value, bool fallback = false);
// As readRoomFlag, but none for none, an empty text and any unknown text.
std::optional<bool> readRoomOptionalFlag(const Json& value);
// readRoomInt seconds (or milliseconds) since the epoch as local time; none
// for 0 or less, and for instants no calendar holds.
std::optional<QDateTime> readRoomSeconds(const Json& value);
std::optional<QDateTime> readRoomMillis(const Json& value);
// The trimmed address; the service's own site addresses move onto the
// current API base.
QString readRoomUrl(const Json& value);
// The trimmed key; "", "0" and "none" (any case) mean no decoration: "".
QString readDecorationKey(const Json& value);

// "voice", "kodik", "dub", "external" (trimmed, any case) → voice; else internal.
WatchRoomPlayerType parseWatchRoomPlayerType(const Json& value);
// "private", "friends", "invite", "invited" (trimmed, any case) → private; else public.
WatchRoomVisibility parseWatchRoomVisibility(const Json& value);

// The value of the first key that is not none (null when none is): the
// "else" chains of the room records.
const Json& roomValueOf(const Json& map, std::initializer_list<std::string_view> keys);

// The payload of a watch-room reply: its "result" when that is a map, else
// an empty map.
Json watchRoomResultMap(const Json& reply);

// Whether a user's own decorations show: the decor flag when the server sent
// one, otherwise only for user group 1.
bool decorationsAllowed(qint64 userGroup, std::optional<bool> decorActive);
// The frame to draw: the profile frame when set and decorations are allowed,
// else the rank frame when set and awarded for the current month, else none.
QString memberFrameKey(const QString& profileFrameKey, const QString& rankFrameKey, qint64 rankFrameYearMonth,
                       bool allowed);

}  // namespace quorvinel
