#include "core/ui/rank_badge_shimmer.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

std::chrono::milliseconds rankBadgeShimmerPeriod(double intensity, bool fast) {
    const double t = std::isnan(intensity) ? 0.0 : std::clamp(intensity, 0.0, 1.0);
    const double from = fast ? 2200 : 2600;
    const double to = fast ? 1550 : 1950;
    return std::chrono::milliseconds(std::lround(from + (to - from) * t));
}

std::optional<std::chrono::milliseconds> rankBadgeShimmer(bool animate, bool tickersEnabled, double intensity,
                                                          bool fast) {
    if (!animate || !tickersEnabled) return std::nullopt;
    return rankBadgeShimmerPeriod(intensity, fast);
}

}  // namespace quorvinel
