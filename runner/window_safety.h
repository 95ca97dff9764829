#pragma once

#include <QRect>

class QWindow;

namespace quorvinel::runner {

// The window's outer rectangle moved and shrunk to lie inside `workArea`:
// size first, then position, so a window larger than the work area ends at
// its left and top edges with its size.
QRect clampRectToWorkArea(const QRect& window, const QRect& workArea);

// Fits a normal (not maximised, not minimised) window into its screen's work
// area; makes no move request when it already fits.
void clampWindowToWorkArea(QWindow* window);

// Registers "quorvinel/window_safety": "fitToWorkArea" clamps the window as
// it is at the time of the call and always replies true.
void registerWindowSafetyChannel(QWindow* window);
void unregisterWindowSafetyChannel();

}  // namespace quorvinel::runner
