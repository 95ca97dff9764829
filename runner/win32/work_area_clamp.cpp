#include "work_area_clamp.h"

#include <algorithm>

namespace quorvinel::runner {

std::optional<ScreenRect> ClampToWorkArea(const ScreenRect& window, const ScreenRect& workArea) {
    const int availableWidth = std::max(1, workArea.right - workArea.left);
    const int availableHeight = std::max(1, workArea.bottom - workArea.top);
    const int currentWidth = std::max(1, window.right - window.left);
    const int currentHeight = std::max(1, window.bottom - window.top);
    const int width = std::min(currentWidth, availableWidth);
    const int height = std::min(currentHeight, availableHeight);
    const int left = std::max(workArea.left, std::min(window.left, workArea.right - width));
    const int top = std::max(workArea.top, std::min(window.top, workArea.bottom - height));
    // Compared with the size as read, before the minimum of one pixel.
    if (left == window.left && top == window.top && width == window.right - window.left &&
        height == window.bottom - window.top)
        return std::nullopt;
    return ScreenRect{left, top, left + width, top + height};
}

}  // namespace quorvinel::runner
