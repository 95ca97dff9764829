#include "core/ui/staggered_entrance.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

EntranceSlice staggeredEntranceSlice(int index) {
    const double begin = std::clamp(index * 0.1, 0.0, 0.68);
    return {begin, std::clamp(begin + 0.38, 0.22, 1.0)};
}

namespace {

// One coordinate of the cubic Bézier from (0,0) to (1,1) at parameter s.
double bezier(double a, double b, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

}  // namespace

double easeOutCubic(double t) {
    if (!std::isfinite(t) || t <= 0) return 0;
    if (t >= 1) return 1;
    // The parameter whose x is t, by bisection (x grows with s).
    constexpr double x1 = 0.215, y1 = 0.61, x2 = 0.355, y2 = 1.0;
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezier(x1, x2, mid) < t) lo = mid;
        else hi = mid;
    }
    return bezier(y1, y2, (lo + hi) / 2);
}

double staggeredEntranceProgress(double animation, int index) {
    const EntranceSlice slice = staggeredEntranceSlice(index);
    if (!std::isfinite(animation)) return 1;
    const double t = (animation - slice.begin) / (slice.end - slice.begin);
    return easeOutCubic(std::clamp(t, 0.0, 1.0));
}

}  // namespace quorvinel

#include "moc_staggered_entrance.cpp"
