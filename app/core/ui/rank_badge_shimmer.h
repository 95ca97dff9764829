#pragma once

// The period of the animated rank badge's shimmer: brisker as the badge's
// intensity rises.

#include <chrono>
#include <optional>

namespace quorvinel {

// From 2.6 s at intensity 0 to 1.95 s at 1 (2.2 s to 1.55 s when fast),
// rounded to whole milliseconds; intensity is clamped to 0..1 and a value
// that is not a number counts as 0.
std::chrono::milliseconds rankBadgeShimmerPeriod(double intensity, bool fast);

// The period of the running shimmer; none while it must not run: the badge
// did not ask for it, or tickers are disabled where it sits.
std::optional<std::chrono::milliseconds> rankBadgeShimmer(bool animate, bool tickersEnabled, double intensity,
                                                          bool fast);

}  // namespace quorvinel
