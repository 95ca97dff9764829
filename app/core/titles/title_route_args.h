#pragma once

// What opening a title's page is asked with. The home screen asks through
// its hook and the title area answers, so both read the one record here.

#include "core/titles/anime_details.h"

#include <optional>

namespace quorvinel {

// The route's fields.
struct TitleRouteArgs {
    AnimeDetails anime;
    int initialTab = 0;
    std::optional<int> initialEpisodeIndex;
    std::optional<qint64> startPositionSeconds;
    bool startWatching = false;
    bool playDownloaded = false;
    bool fromTitleCache = false;
    bool offlineMode = false;
};

}  // namespace quorvinel
