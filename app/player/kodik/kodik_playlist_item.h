#pragma once

// The voice-over player's flat playlist: one item per episode entry of
// every season of the screen's translation.

#include "core/voiceover/kodik_catalog.h"

#include <QList>

#include <optional>

namespace quorvinel {

struct KodikPlaylistItem {
    qint64 season = 1;
    KodikEpisode episode;

    // Whether the entry covers episode `n` (1 or more).
    bool holds(qint64 n) const { return episode.containsNumber(n); }
    bool operator==(const KodikPlaylistItem&) const = default;
};

// Seasons ascending, entries ascending by first number within a season;
// empty without a translation.
QList<KodikPlaylistItem> kodikPlaylistOf(const std::optional<KodikTranslation>& translation);

}  // namespace quorvinel
