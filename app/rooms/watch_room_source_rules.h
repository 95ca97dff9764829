#pragma once

// What a room's fields open on a member's player: the player page address of
// a voice room, the media address of an internal one, the key that names a
// source, and the checks a link from another member passes before it reaches
// a player. Pure functions; none fails.

#include "core/voiceover/kodik_links.h"
#include "rooms/watch_room.h"

#include <QString>

namespace quorvinel {

// A clean, absolute player link ("[video=…]" markup, quotes and "||" tails
// taken off, "//" made https), or empty.
QString normalizeRoomLink(const QString& text);
// The resolution at the end of a link's path ("1080p"), lower-cased, or empty.
QString roomLinkQuality(const QString& text);
// The room link on the title link's quality path, when the room link names
// no episode, season or voice-over of its own.
QString preferTitleQuality(const QString& roomLink, const QString& titleLink);
// The room's player link before per-member parameters: its source, else its
// Kodik address, on the title's quality when `titleKodikLink` is given.
QString baseRoomLink(const WatchRoom& room, const QString& titleKodikLink);

// The Kodik page of `link` for the room: the player's own chrome off, resume
// and voice preferences dropped, then "only_translations", "episode" (only
// for an index ≥ 0) and "quality" (none for an automatic label), keys already
// there keeping their place. A link that is no address comes back as given.
QString kodikLinkFor(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                     const QString& translationId);
// The same parameters with "quality" before "episode", which is always set:
// the room's own page for one of its episodes.
QString roomKodikPageLink(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                          const QString& translationId);

// The room page's parameters on `pairs`: the partner id, the player's own
// chrome, sharing and voice switching off, autoplay on, and the resume and
// voice preference keys taken out. A key already there keeps its place
// (repeats collapse into it, the last value kept).
void setRoomPlayerParams(KodikQueryPairs& pairs);

// Trimmed; empty, "auto" and "авто" in any case are "Авто".
QString normalizeQualityLabel(const QString& label);

// The room's episode address, else its source address, trimmed.
QString internalSourceUrl(const WatchRoom& room);
// "<room id>|<episode index>|<hash of the address>": compared only with
// keys of the same run.
QString roomSourceKey(const WatchRoom& room, qint64 episodeIndex, const QString& url);
inline QString roomSourceKey(const WatchRoom& room) {
    return roomSourceKey(room, room.episodeIndex, internalSourceUrl(room));
}

// Links come from another member: only http(s) media with a host reaches the
// media player or the warm-up, and only https pages of the voice-over
// player's own hosts reach the web view.
bool isRoomMediaUrl(const QString& url);
bool isRoomPlayerPageUrl(const QString& url);

}  // namespace quorvinel
