#pragma once

// A finite portrait screen narrower than 400: phone layouts show compact
// controls there.

#include <cmath>

namespace quorvinel {

inline bool isNarrowPortraitScreen(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 && height > width && width < 400;
}

}  // namespace quorvinel
