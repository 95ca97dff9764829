#pragma once

// The watch tab's side of the playback supervisor: the tab members that the
// supervisor hands over to. The areas that build those members fill these
// slots; an empty slot does nothing (the countdown's move has a default).

#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "player/supervision/playback_supervisor.h"

#include <functional>
#include <memory>

namespace quorvinel::watch {

class AnimeWatchTabState;

struct WatchSupervisionHooks {
    using Controller = std::shared_ptr<player::EpisodeVideoController>;

    // _failOverOrShowError: the recovery after a player error or a stall.
    std::function<void(AnimeWatchTabState&, const player::PlaybackRecoveryRequest&)> failOverOrShowError;
    // _recoverStalledPlayback: the reopen of `link` after repeated nudges
    // (`position`: where the watchdog saw playback stand).
    std::function<void(AnimeWatchTabState&, const Controller&, int generation, player::Micros position,
                       const QString& link)>
        recoverStalledPlayback;
    // _handleEpisodeEnd: repeat, mark watched, sleep timer, end notice or countdown.
    std::function<void(AnimeWatchTabState&, const Controller&, int generation)> handleEpisodeEnd;
    // _saveProgressOnce with the periodic timer's flags, and _writeProgress without forcing.
    std::function<Task<void>(AnimeWatchTabState&, const Controller&, int generation)> saveProgressOnce;
    std::function<Task<void>(AnimeWatchTabState&, const Controller&, player::Micros position)> writeProgress;
    // The countdown reached 0. Empty: the tab's default move (guarded by the
    // countdown generation, then the episode switch of AnimeWatchTabHooks).
    std::function<void(AnimeWatchTabState&, int fromIndex, int toIndex, int countdownGeneration)> moveToNextEpisode;
    std::function<void(AnimeWatchTabState&)> applyKeepAwake;
    std::function<void(AnimeWatchTabState&)> updateWatchPresence;
    std::function<void(AnimeWatchTabState&)> startSucceeded;
    std::function<void(AnimeWatchTabState&)> endNativeLoading;
    // Empty: the controls only become visible.
    std::function<void(AnimeWatchTabState&)> showControls;
    std::function<void(AnimeWatchTabState&)> focusPlayer;
    // The preference "player_audio_boost"; empty: off.
    std::function<bool()> audioBoost;
};

}  // namespace quorvinel::watch
