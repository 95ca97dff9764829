#pragma once

// The TV player's rail: the title's playable episodes (no trailers) in title
// order, each with its index in the title's episode list, and the mapping
// between the two indexes.

#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"

#include <QList>

#include <optional>

namespace quorvinel::tv {

class TvEpisodeRail {
public:
    TvEpisodeRail() = default;
    explicit TvEpisodeRail(const AnimeDetails& anime);

    const QList<AnimeEpisodeLink>& episodes() const { return episodes_; }
    const QList<int>& sourceIndexes() const { return sourceIndexes_; }
    int count() const { return int(episodes_.size()); }
    bool isEmpty() const { return episodes_.isEmpty(); }
    bool contains(int railIndex) const { return railIndex >= 0 && railIndex < count(); }
    int clamp(int railIndex) const;

    // _railIndexForSourceIndex (the playable index of a title-list index):
    // its own place, else an entry equal to the one at that index of
    // `current` (the title record the screen holds now, which may have been
    // replaced since the rail was built), else the number itself when the
    // rail is that long, else clamped.
    int railIndexForSourceIndex(int sourceIndex, const AnimeDetails& current) const;
    int railIndexForSourceIndex(int sourceIndex) const { return railIndexForSourceIndex(sourceIndex, anime_); }
    // _initialRailIndex: 0 without a requested (non-negative) index.
    int initialRailIndex(std::optional<int> initialEpisodeIndex, const AnimeDetails& current) const;
    int initialRailIndex(std::optional<int> initialEpisodeIndex) const { return initialRailIndex(initialEpisodeIndex, anime_); }
    // _railIndexForEntry: through AnimeDetails::indexOfEpisode of `current`.
    int railIndexForEntry(const RecentlyViewedEntry& entry, const AnimeDetails& current) const;
    // _sourceIndexOf: the title-list index of a rail index.
    int sourceIndexOf(int railIndex) const;

private:
    AnimeDetails anime_;
    QList<AnimeEpisodeLink> episodes_;
    QList<int> sourceIndexes_;
};

}  // namespace quorvinel::tv
