#pragma once

#include "core/async/task.h"

#include <QString>

#include <chrono>

class QQuickWindow;

namespace quorvinel {

// Completes on the UI thread once `window` has swapped a frame whose scene
// was synchronised after this call (so a frame already in flight does not
// count), with the time since process start taken right after that swap on
// the render thread.
Task<std::chrono::microseconds> nextFrameSwap(QQuickWindow& window);

// The next frame `window` draws, as nextFrameSwap. A window that cannot draw
// (hidden or minimised before its first frame: closed to the tray at once)
// never swaps: it is looked at every 5 s and, once found unexposed, given up
// on with the time reached then. A shown window is waited for however long
// its frame takes.
Task<std::chrono::microseconds> nextFrameOrUndrawable(QQuickWindow& window);

// The BOOT line that records how long the start took to its first frame; a
// hidden start draws none and records when it reached that point.
QString firstFrameLogLine(std::chrono::microseconds sinceProcessStart, bool startHidden);

}  // namespace quorvinel
