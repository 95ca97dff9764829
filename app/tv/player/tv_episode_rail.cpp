#include "tv/player/tv_episode_rail.h"

#include "core/recent/recent_episode_progress.h"
#include "core/titles/site_post_episodes.h"

#include <algorithm>

namespace quorvinel::tv {
namespace {

// The first rail index holding the title entry at `sourceIndex` (equal title
// and link), or -1.
int railIndexOfEntry(const QList<AnimeEpisodeLink>& rail, const AnimeEpisodeLink& entry) {
    for (int j = 0; j < rail.size(); ++j) {
        if (rail[j].title == entry.title && rail[j].link == entry.link) return j;
    }
    return -1;
}

}  // namespace

TvEpisodeRail::TvEpisodeRail(const AnimeDetails& anime) : anime_(anime) {
    const QList<AnimeEpisodeLink>& all = anime.episodes();
    for (int i = 0; i < all.size(); ++i) {
        if (isTrailerEpisode(all[i])) continue;
        episodes_.append(all[i]);
        sourceIndexes_.append(i);
    }
}

int TvEpisodeRail::clamp(int railIndex) const { return isEmpty() ? 0 : std::clamp(railIndex, 0, count() - 1); }

int TvEpisodeRail::railIndexForSourceIndex(int sourceIndex, const AnimeDetails& current) const {
    if (isEmpty()) return 0;
    if (const qsizetype own = sourceIndexes_.indexOf(sourceIndex); own >= 0) return int(own);
    const QList<AnimeEpisodeLink>& all = current.episodes();
    if (sourceIndex >= 0 && sourceIndex < all.size()) {
        if (const int same = railIndexOfEntry(episodes_, all[sourceIndex]); same >= 0) return same;
    }
    if (contains(sourceIndex)) return sourceIndex;
    return clamp(sourceIndex);
}

int TvEpisodeRail::initialRailIndex(std::optional<int> initialEpisodeIndex, const AnimeDetails& current) const {
    if (isEmpty() || !initialEpisodeIndex || *initialEpisodeIndex < 0) return 0;
    return railIndexForSourceIndex(*initialEpisodeIndex, current);
}

int TvEpisodeRail::railIndexForEntry(const RecentlyViewedEntry& entry, const AnimeDetails& current) const {
    return railIndexForSourceIndex(episodeIndexForEntry(current, entry), current);
}

int TvEpisodeRail::sourceIndexOf(int railIndex) const {
    if (contains(railIndex)) return sourceIndexes_[railIndex];
    const QList<AnimeEpisodeLink>& all = anime_.episodes();
    if (all.isEmpty()) return std::max(railIndex, 0);
    return std::clamp(railIndex, 0, int(all.size()) - 1);
}

}  // namespace quorvinel::tv
