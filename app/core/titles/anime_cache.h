#pragma once

// The compact title map a recently viewed entry keeps as its "anime_cache":
// a bounded subset of the record's map form, small enough to store for every
// entry, with a flag that asks for the full record to be loaded again when
// the episode list had to be left out.

#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QDateTime>

#include <optional>

namespace quorvinel {

inline constexpr int kCachedStoryLength = 12000;
inline constexpr int kCachedEpisodeLimit = 160;
inline constexpr int kCachedCharacterLimit = 24;
inline constexpr int kCachedCategoryLimit = 32;
inline constexpr int kCachedScreenshotLimit = 8;
inline constexpr int kCachedAlternativeTitleLimit = 12;
inline constexpr int kCachedMapTextLength = 65536;

// A new map with only the known keys, lists bounded and the story cut.
Json compactAnimeCache(const Json& map);

// The record merged into the entry's previous map (`existing`, null for
// none), with `poster` as the poster the entry shows; then compacted.
Json buildAnimeCache(const AnimeDetails& anime, const Json& existing, const QString& poster);

// The trimmed text of a stored value as an ISO 8601 date-time in local time;
// none when absent, empty or unparsable.
std::optional<QDateTime> parseStoredDateTime(const Json& value);

}  // namespace quorvinel
