#pragma once

// Disposing of a controller that an open or a load no longer needs. A
// controller whose picture may still be on screen (one that was shown and
// has just been replaced) waits for the end of the current frame and 80 ms
// more, so the view never draws a disposed surface.

#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"

#include <QPointer>
#include <QQuickWindow>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvinel::player {

inline constexpr std::chrono::milliseconds kReplacedSurfaceDelay{80};

// Completes once the current frame of a window has ended.
using FrameEnd = std::function<Task<void>()>;

// The end of `window`'s next frame, asked for at once; a window that is
// missing, not exposed, hidden or destroyed meanwhile ends the wait after
// the work already queued (a zero delay of the clock).
Task<void> untilFrameEnd(QPointer<QQuickWindow> window);

// Disposes of `controller`, ignoring failures. Unless it is the installed
// one, a controller whose surface may be visible first waits for `frameEnd`
// (failures ignored; none: a zero delay of the clock) and then 80 ms.
Task<void> disposeController(std::shared_ptr<EpisodeVideoController> controller, bool installed,
                             FrameEnd frameEnd = {});

}  // namespace quorvinel::player
