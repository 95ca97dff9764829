#pragma once

// Reads of the internal player's per-episode positions for openers that
// continue a title: the recorded position of one episode, and where a
// recently viewed entry resumes.

#include "core/async/task.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"

#include <optional>

namespace quorvinel {

class PreferencesStore;

// The episode's recorded position in the current progress scope (the
// unscoped map of older versions where the scope may still read it): none
// without an entry, 0 for an entry without a usable position.
std::optional<qint64> readRecentEpisodeProgressSeconds(const PreferencesStore& store, qint64 animeId, int index);
Task<std::optional<qint64>> readRecentEpisodeProgressSeconds(qint64 animeId, int index);

// The list index of the episode an entry points at.
int episodeIndexForEntry(const AnimeDetails& title, const RecentlyViewedEntry& entry);

// The episode's recorded position when positive, else the entry's own from
// 1 s on, else none.
Task<std::optional<qint64>> resumePositionFor(AnimeDetails title, RecentlyViewedEntry entry);

}  // namespace quorvinel
