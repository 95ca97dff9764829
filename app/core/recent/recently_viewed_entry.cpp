#include "core/recent/recently_viewed_entry.h"

#include "core/titles/anime_cache.h"
#include "core/titles/episode_semantics.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <limits>

namespace quorvinel {
namespace {

const Json& field(const Json& map, std::string_view snake, std::string_view camel) {
    return firstNonNullValue(map, {snake, camel});
}

bool isBlank(const QString& text) { return trimmedText(text).isEmpty(); }

template <class T>
int sign(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::optional<int> asIndex(std::optional<qint64> value) {
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*value);
}

int clampedInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

RecentlyViewedEntry RecentlyViewedEntry::fromJson(const Json& map) {
    RecentlyViewedEntry e;
    e.postId = parseIntOrZero(field(map, "post_id", "postId"));
    e.title = readJsonString(jsonValueAt(map, "title"));
    e.posterUrl = readJsonString(field(map, "poster_url", "posterUrl"));
    e.episodeIndex = parseIntOrZero(field(map, "episode_index", "episodeIndex"));
    e.episodeTitle = readJsonString(field(map, "episode_title", "episodeTitle"));
    e.updatedAt = parseIntOrZero(field(map, "updated_at", "updatedAt"));
    e.positionSeconds = parseIntOrZero(field(map, "position_seconds", "positionSeconds"));
    e.episodeArrayIndex = parseNullableInt(field(map, "episode_array_index", "episodeArrayIndex"));
    const Json& cache = field(map, "anime_cache", "animeCache");
    if (cache.is_object()) e.animeCache = compactAnimeCache(cache);
    if (e.posterUrl.isEmpty() && e.animeCache) e.posterUrl = readJsonString(jsonValueAt(*e.animeCache, "poster"));
    return e;
}

Json RecentlyViewedEntry::toJson() const {
    Json map = Json::object();
    map["post_id"] = postId;
    map["title"] = quorvinel::toJson(title);
    map["poster_url"] = quorvinel::toJson(posterUrl);
    map["episode_index"] = episodeIndex;
    map["episode_title"] = quorvinel::toJson(episodeTitle);
    map["updated_at"] = updatedAt;
    map["position_seconds"] = positionSeconds;
    if (episodeArrayIndex) map["episode_array_index"] = *episodeArrayIndex;
    if (animeCache) map["anime_cache"] = compactAnimeCache(*animeCache);
    return map;
}

qint64 RecentlyViewedEntry::effectiveEpisode() const {
    return episodeIndex >= 1 ? episodeIndex : episodeArrayIndex.value_or(0);
}

std::optional<AnimeDetails> RecentlyViewedEntry::cachedAnime() const {
    if (!animeCache || !animeCache->is_object() || animeCache->empty()) return std::nullopt;
    const Json& hydration = jsonValueAt(*animeCache, "_recent_requires_hydration");
    if (hydration.is_boolean() && hydration.get<bool>()) return std::nullopt;
    try {
        return AnimeDetails::fromJson(*animeCache);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int RecentlyViewedEntry::compareProgress(const RecentlyViewedEntry& other) const {
    if (const int c = sign(effectiveEpisode(), other.effectiveEpisode())) return c;
    if (const int c = sign(positionSeconds, other.positionSeconds)) return c;
    return sign(updatedAt, other.updatedAt);
}

const RecentlyViewedEntry& RecentlyViewedEntry::furthest(const RecentlyViewedEntry& a, const RecentlyViewedEntry& b) {
    return b.compareProgress(a) > 0 ? b : a;
}

const RecentlyViewedEntry& RecentlyViewedEntry::newerOf(const RecentlyViewedEntry& held,
                                                        const RecentlyViewedEntry& fresh) {
    return held.updatedAt > fresh.updatedAt ? held : fresh;
}

RecentlyViewedEntry RecentlyViewedEntry::mergeWith(const RecentlyViewedEntry& other) const {
    const RecentlyViewedEntry& winner = furthest(*this, other);
    const RecentlyViewedEntry& loser = &winner == this ? other : *this;
    const bool sameEpisode = winner.effectiveEpisode() == loser.effectiveEpisode();
    RecentlyViewedEntry merged;
    merged.postId = winner.postId;
    merged.episodeIndex = winner.episodeIndex;
    merged.updatedAt = winner.updatedAt;
    merged.positionSeconds = winner.positionSeconds;
    merged.title = isBlank(winner.title) ? loser.title : winner.title;
    merged.posterUrl = isBlank(winner.posterUrl) ? loser.posterUrl : winner.posterUrl;
    if (!isBlank(winner.episodeTitle)) {
        merged.episodeTitle = winner.episodeTitle;
    } else if (sameEpisode) {
        merged.episodeTitle = loser.episodeTitle;
    }
    if (winner.episodeArrayIndex) {
        merged.episodeArrayIndex = winner.episodeArrayIndex;
    } else if (sameEpisode) {
        merged.episodeArrayIndex = loser.episodeArrayIndex;
    }
    merged.animeCache = winner.animeCache ? winner.animeCache : loser.animeCache;
    return merged;
}

RecentlyViewedEntry RecentlyViewedEntry::resolveTrailerEpisode(const RecentlyViewedEntry& entry) {
    if (!isTrailerLabel(entry.episodeTitle)) return entry;
    const std::optional<AnimeDetails> anime = entry.cachedAnime();
    if (!anime || anime->episodes().isEmpty()) return entry;
    const int index =
        anime->indexOfEpisode({asIndex(entry.episodeArrayIndex), entry.episodeTitle, clampedInt(entry.episodeIndex)});
    if (index < 0 || index >= anime->episodes().size()) return entry;
    RecentlyViewedEntry resolved = entry;
    resolved.episodeTitle = anime->episodes()[index].title;
    resolved.episodeArrayIndex = index;
    return resolved;
}

}  // namespace quorvinel
