#pragma once

// The platform player's opening attempts, shared by every opener: a fresh
// player per attempt, each initialisation bounded, a failed player disposed
// before the pause that precedes the next attempt, and the opener's own
// staleness checks before, between and after the attempts.

#include "core/async/task.h"
#include "core/errors.h"
#include "player/engine/episode_video_controller.h"
#include "player/platform/platform_video_player.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace quorvinel {

// How an open that another open superseded ends; never shown to the viewer.
inline constexpr char kStalePlayerInitialization[] = "stale_player_initialization";

class StalePlayerInitialization : public MessageException {
public:
    StalePlayerInitialization() : MessageException(QString::fromLatin1(kStalePlayerInitialization)) {}
};

}  // namespace quorvinel

namespace quorvinel::player {

struct PlatformAttemptPlan {
    int attempts = 1;
    // Bounds each initialisation; running out fails the attempt with the
    // slow-player text.
    std::chrono::milliseconds initTimeout{28'000};
    // pauses[n - 1] follows the failed attempt n, when another follows;
    // missing entries are no pause.
    std::vector<std::chrono::milliseconds> pauses;
    // The platform controller's HLS flag.
    bool hls = false;
    // The failure when no attempt ran and nothing failed before.
    QString noFailureText;
    // The message of an initialisation that ran out of time; empty: the
    // slow-player text.
    QString timeoutText;
};

// "Плеер слишком долго загружает видео.", translated.
QString slowPlayerText();

using PlatformPlayerFactory = std::function<std::unique_ptr<PlatformVideoPlayer>()>;
// Throws when the open must end (StalePlayerInitialization and the like).
using OpenCheck = std::function<void()>;

// A PlatformVideoController over the first player that initialises. `check`
// runs before every attempt, after a successful initialisation (the player
// is then disposed before the check's failure goes on) and after every
// failed attempt and its pause. After the last failed attempt the last
// failure goes on; `earlier` is the failure kept from before the attempts
// (an HLS open that failed).
Task<std::shared_ptr<EpisodeVideoController>> openPlatformController(PlatformAttemptPlan plan,
                                                                      PlatformPlayerFactory makePlayer,
                                                                      OpenCheck check,
                                                                      std::exception_ptr earlier = {});

// The platform controller of an initialised player, released with
// deleteLater (its player's signals may still be queued).
std::shared_ptr<EpisodeVideoController> wrapPlatformPlayer(std::unique_ptr<PlatformVideoPlayer> player, bool hls);

}  // namespace quorvinel::player
