#pragma once

// The rule that keeps a window inside its monitor's work area: plain C++,
// shared by the Linux and the Windows runner.

#include <optional>

namespace quorvinel::runner {

// Edges in physical pixels; right and bottom are exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The window moved and shrunk into `workArea`, size first, then position, so
// a window larger than the work area ends at its left and top edges with its
// size. None when the window already lies there as it is (no move request).
std::optional<ScreenRect> ClampToWorkArea(const ScreenRect& window, const ScreenRect& workArea);

}  // namespace quorvinel::runner
