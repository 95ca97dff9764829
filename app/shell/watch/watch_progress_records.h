#pragma once

// The watch tab's record in the offline progress list: downloaded episodes
// played in the internal player, newest first, at most 10,000.

#include "core/async/task.h"
#include "core/titles/anime_details.h"

namespace quorvinel::watch {

inline constexpr int kMaxOfflineProgressEntries = 10000;

// Nothing for an id below 1, a negative index, an episode that is not
// downloaded or a position of 0. A title without a name is "Аниме #{id}".
Task<void> recordOfflineEpisodeProgress(AnimeDetails anime, qint64 durationSeconds, int index, QString episodeTitle,
                                        qint64 positionSeconds);

}  // namespace quorvinel::watch
