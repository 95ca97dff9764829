#pragma once

// Opens the internal player of an online episode: the HLS controller first
// for an HLS link, else or after its failure the platform player in three
// attempts of at most 28 s each, 450 ms and then 900 ms apart. The watch tab
// calls it with the staleness test of its load; an open that is no longer
// current releases what it made and fails as stale.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/opening/controller_disposal.h"
#include "player/opening/platform_attempts.h"
#include "player/platform/platform_video_player.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::player {

// How the tab ends an open that outlived its tab.
inline constexpr char kPlayerWidgetNotMounted[] = "Player widget is no longer mounted";

// The players an open makes; every member left empty is the app's own.
struct InternalPlayers {
    using HlsOpen = std::function<Task<std::shared_ptr<EpisodeVideoController>>(
        QHash<QString, QString> headers, std::optional<Micros> start, QString url)>;
    // Opens the HLS controller. None: WindowsHlsVideoController::open with
    // `hlsPlayer`.
    HlsOpen openHls;
    // The HLS controller's player. None: the controller's own.
    hls::WindowsHlsVideoController::PlayerFactory hlsPlayer;
    // The platform player of a network source. None: libmpv's platform
    // player with its picture.
    std::function<std::unique_ptr<PlatformVideoPlayer>(PlatformVideoSource)> platformPlayer;
    // Disposes of an HLS controller that opened for a stale load. None:
    // disposeController (not installed) after a zero-delay frame end.
    std::function<Task<void>(std::shared_ptr<EpisodeVideoController>)> disposeController;
};

class InternalPlayerOpener {
public:
    using IsStale = std::function<bool()>;
    using IsMounted = std::function<bool()>;

    static constexpr int kPlatformAttempts = 3;
    static constexpr std::chrono::seconds kPlatformInitTimeout{28};
    static constexpr std::chrono::milliseconds kRetryPauseStep{450};

    // `isMounted` (none: always) is asked before each platform attempt; the
    // predicates may be called after their tab is gone, so they guard it.
    explicit InternalPlayerOpener(InternalPlayers players = {}, IsMounted isMounted = {});

    // One controller for `url` with `headers` (mediaRequestHeadersFor the
    // URL), paused. The HLS controller opens at `startAt`; the platform
    // player is not given it. Fails with StalePlayerInitialization once
    // `isStale` answers true, with StateException(kPlayerWidgetNotMounted)
    // when the tab went, with the unusable-link text for a URL that is not
    // http or https, else with the last failure (the slow-player text for a
    // time-out).
    Task<std::shared_ptr<EpisodeVideoController>> _openInternalPlayer(QString url, HttpHeaders headers,
                                                                      std::optional<Micros> startAt,
                                                                      IsStale isStale);

    // The plan of the platform attempts: 3 × 28 s, 450 ms and 900 ms apart.
    static PlatformAttemptPlan platformPlan(bool hls);

private:
    static Task<std::shared_ptr<EpisodeVideoController>> open(std::shared_ptr<const InternalPlayers> players,
                                                              IsMounted isMounted, QString url, HttpHeaders headers,
                                                              std::optional<Micros> startAt, IsStale isStale);

    std::shared_ptr<const InternalPlayers> players_;
    IsMounted isMounted_;
};

}  // namespace quorvinel::player
