#pragma once

// One title in the internal player's recently viewed list: the title, its
// poster, the episode watched last and the position in it, and a compact copy
// of the title record so the continue-watching blocks can show and open the
// title without asking the server.

#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct RecentlyViewedEntry {
    qint64 postId = 0;  // usable only with 1 or more
    QString title;      // usable only when not empty
    QString posterUrl;
    qint64 episodeIndex = 0;  // the episode's number; 0 when none
    QString episodeTitle;
    qint64 updatedAt = 0;  // milliseconds since 1970
    qint64 positionSeconds = 0;
    std::optional<qint64> episodeArrayIndex;  // index in the title's episode list
    std::optional<Json> animeCache;           // a compactAnimeCache map

    // Snake_case keys first, then camelCase; numbers from their text form
    // (12.5 reads 0). Never fails; a map that is no object reads as empty.
    static RecentlyViewedEntry fromJson(const Json& map);
    // The optional keys only when present.
    Json toJson() const;

    bool isUsable() const { return postId >= 1 && !title.isEmpty(); }
    // The episode number when there is one, else the list index (0 when none).
    qint64 effectiveEpisode() const;
    // The cached title record; none without a cache, with one that asks for
    // the full record again, or with one that cannot be read.
    std::optional<AnimeDetails> cachedAnime() const;

    // Episode, then position, then time; positive when this one is further on.
    int compareProgress(const RecentlyViewedEntry& other) const;
    // `b` only when it is further on than `a`.
    static const RecentlyViewedEntry& furthest(const RecentlyViewedEntry& a, const RecentlyViewedEntry& b);
    // The one changed last; `fresh` unless `held` was changed later.
    static const RecentlyViewedEntry& newerOf(const RecentlyViewedEntry& held, const RecentlyViewedEntry& fresh);
    // This held entry merged with `other`: the furthest one's progress, its
    // texts filled from the other one, the episode's title and list index
    // only when both stand for the same episode.
    RecentlyViewedEntry mergeWith(const RecentlyViewedEntry& other) const;
    // An entry whose episode title reads as a trailer points at the episode
    // of its cached record that the entry stands for; otherwise unchanged.
    static RecentlyViewedEntry resolveTrailerEpisode(const RecentlyViewedEntry& entry);

    bool operator==(const RecentlyViewedEntry&) const = default;
};

}  // namespace quorvinel
