#pragma once

// Small steps both ways of opening the internal player share (an online
// source and a downloaded episode).

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "player/opening/controller_disposal.h"

#include <chrono>
#include <memory>

namespace quorvinel::watch {

using async::ignoringFailure;

// Disposes of a player nobody holds any more, without waiting for it.
inline void disposeUnawaited(std::shared_ptr<player::EpisodeVideoController> controller) {
    if (!controller) return;
    launch([controller] { return player::disposeController(controller, /*installed=*/true); });
}

// The old player gets this long to pause before the new one opens.
inline constexpr std::chrono::milliseconds kOldControllerPauseWait{1200};

// A playing or buffering old controller is paused, waiting at most 1.2 s.
inline Task<void> pauseBeforeReplacing(std::shared_ptr<player::EpisodeVideoController> old) {
    if (!old) co_return;
    const player::PlayerValue value = old->value();
    if (!value.isPlaying && !value.isBuffering) co_return;
    co_await ignoringFailure(clock::withTimeout(old->pause(), kOldControllerPauseWait, QStringLiteral("pause")));
}

}  // namespace quorvinel::watch
