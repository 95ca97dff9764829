#pragma once

// What the watch tab takes from the player and the areas built after it,
// filled at start-up by those areas (empty until then): opening a tapped
// episode, the voice-over catalog panel, and the header menu's actions.

#include "core/async/task.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvinel::watch {

class AnimeWatchTabState;

struct AnimeWatchTabHooks {
    // Starts the episode at `index` in the chosen player (the episode switch);
    // none: the selection only.
    std::function<void(AnimeWatchTabState& tab, int index, std::optional<int> episodeNumber, bool allowInterstitial)>
        openEpisode;
    // The voice-over catalog view; it receives "animeId", "titleText",
    // "episodeCount" and "compact" and signals choiceMade(choice). Empty: a
    // blank panel stands in.
    QUrl voiceOverCatalogPanelSource;
    // The voice-over panel's chosen entry.
    std::function<void(AnimeWatchTabState& tab, const QVariant& choice)> openVoiceOverChoice;
    // Header menu actions.
    std::function<void(AnimeWatchTabState& tab)> downloadAllEpisodes;
    std::function<void(AnimeWatchTabState& tab)> downloadLatestEpisode;
    std::function<void(AnimeWatchTabState& tab)> reportEpisode;
    // The player settings sheet on a section (0..2).
    std::function<void(AnimeWatchTabState& tab, int section)> openPlayerSettings;

    // What offline playback calls of the tab's other parts, filled by the
    // areas that build them; each empty: nothing happens. (The keep-awake
    // state and the player's focus are the supervision slots.)
    // Replaces the tab's normal online path (_loadEpisodeSource) where
    // offline playback falls back to it (tests); true when a controller was
    // installed.
    std::function<Task<bool>(AnimeWatchTabState& tab, QString link, bool autoplay)> loadEpisodeSource;
    // Landscape once the internal player is ready, as after a normal start.
    std::function<void(AnimeWatchTabState& tab)> maybeAutoLandscape;
    // The follow-up after an internal-player start of an online episode.
    std::function<void(AnimeWatchTabState& tab, int episodeIndex)> startEpisodeFollowUp;
    // The pending player switch and its state are dropped.
    std::function<void(AnimeWatchTabState& tab)> cancelPendingSwitch;
    std::function<void(AnimeWatchTabState& tab)> scheduleControlsAutoHide;
    // ---- Player start and the voice-over route ----
    // Saves the internal player's progress once (before the voice-over
    // player takes over); none: nothing is saved.
    std::function<Task<void>(AnimeWatchTabState& tab)> saveProgressOnce;
    // The watch presence of the title: on while the voice-over screen shows.
    std::function<void(AnimeWatchTabState& tab, bool active)> watchPresence;

    static AnimeWatchTabHooks& instance();
    static void resetForTesting();
};

// What fills `openEpisode` at start until the episode switch is built: with
// the internal player chosen, the episode at `index` plays there, from its
// registered download when there is one, else from its link.
void openTappedEpisodeInInternalPlayer(AnimeWatchTabState& tab, int index, std::optional<int> episodeNumber,
                                       bool allowInterstitial);

}  // namespace quorvinel::watch
