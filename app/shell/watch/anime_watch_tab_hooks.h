#pragma once

// What the watch tab takes from the player and the areas built after it,
// filled at start-up by those areas (empty until then): opening a tapped
// episode, the voice-over catalog panel, and the header menu's actions.

#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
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
    // player takes over); none: the tab's own save.
    std::function<Task<void>(AnimeWatchTabState& tab)> saveProgressOnce;
    // The watch presence of the title: on while the voice-over screen shows.
    // Empty: the tab's own presence.
    std::function<void(AnimeWatchTabState& tab, bool active)> watchPresence;
    // _writeProgress: the progress record of `position` (force: also within
    // 45 s of the last recent-progress record; notify: the resume state
    // rebuilds). Empty: nothing is written.
    using WriteProgress = std::function<Task<void>(AnimeWatchTabState& tab,
                                                   std::shared_ptr<player::EpisodeVideoController> controller,
                                                   std::chrono::microseconds position, bool force, bool notify)>;
    WriteProgress writeProgress;
    // Pushes the full-screen player page (its content is the player area
    // with onFullscreenPage); the page calls _onFullscreenPlayerClosed.
    std::function<void(AnimeWatchTabState& tab, bool forcedLandscape)> openFullscreenPage;
    // The desktop window's compact player mode; exit empty: the window
    // service's own exit.
    std::function<Task<void>(AnimeWatchTabState& tab)> enterCompactPlayerMode;
    std::function<Task<void>(AnimeWatchTabState& tab)> exitCompactPlayerMode;
    // The desktop window leaves the compact player mode when the tab asked for it.
    std::function<void(AnimeWatchTabState& tab)> leaveCompactPlayerMode;
    // One episode switch step; empty: the tab's own least step.
    std::function<Task<void>(AnimeWatchTabState& tab, int index, std::optional<int> episodeNumber,
                             bool showInterstitial)>
        runEpisodeSwitch;

    // The notice dialog over the tab (the view's): its title, message,
    // picture name (under the app assets' "notice_characters"), icon name
    // and action labels; completes with the pressed action's index, -1 when
    // closed otherwise. Empty: the tab's view shows its CharacterNoticeDialog
    // (-1 without one).
    struct NoticeDialog {
        QString title;
        QString message;
        QString imageName;
        QString icon;
        QStringList actions;
        QStringList actionIcons;
        // "error": the icon and the action icons in the theme's error colour,
        // for a question whose action cannot be undone.
        QString tone;
        // The picture's size and its shift (logical pixels, before scaling).
        double pictureSize = 164;
        double offsetX = 0;
        double offsetY = 0;
    };
    std::function<Task<int>(AnimeWatchTabState& tab, NoticeDialog dialog)> showNoticeDialog;
    // The sign-in screen as a sheet; `signedIn` runs once the user signed in.
    std::function<void(AnimeWatchTabState& tab, std::function<void()> signedIn)> openSignInSheet;
    // Device sync's legacy progress migration for a signed-in user (its
    // answer: whether it started). Empty: no migration is asked for.
    std::function<Task<bool>(qint64 userId)> scheduleLegacyProgressMigration;
    // Replaces setAnimeListStatus (tests).
    std::function<Task<void>(int listType, qint64 animeId, qint64 userId)> setAnimeListStatus;

    static AnimeWatchTabHooks& instance();
    static void resetForTesting();
};

// Sets openSignInSheet to the app's sign-in sheet over the tab's view (done
// at start-up).
void installWatchTabSignInSheet();

}  // namespace quorvinel::watch
