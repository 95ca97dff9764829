#include "player/kodik/kodik_playlist_item.h"

#include <algorithm>

namespace quorvinel {

QList<KodikPlaylistItem> kodikPlaylistOf(const std::optional<KodikTranslation>& translation) {
    QList<KodikPlaylistItem> items;
    if (!translation) return items;
    QList<KodikSeason> seasons = translation->seasons;
    std::stable_sort(seasons.begin(), seasons.end(),
                     [](const KodikSeason& a, const KodikSeason& b) { return a.number < b.number; });
    for (const KodikSeason& season : seasons) {
        QList<KodikEpisode> episodes = season.episodes;
        std::stable_sort(episodes.begin(), episodes.end(),
                         [](const KodikEpisode& a, const KodikEpisode& b) { return a.number < b.number; });
        for (const KodikEpisode& episode : episodes) items.append({season.number, episode});
    }
    return items;
}

}  // namespace quorvinel
