#pragma once

#include <algorithm>
#include <cmath>

namespace quorvinel::tv {

template <class Scaled>
TvHistoryStage tvHistoryStage(double width, double mediaWidth, Scaled scaled) {
    double w = width;
    if (!std::isfinite(w) || w <= 0) w = mediaWidth;
    if (!std::isfinite(w) || w <= 0) w = 0;
    TvHistoryStage stage;
    const double a = std::min(scaled(520.0, 660.0, 420.0), w);
    stage.cardWidth = w <= 560 ? w : std::clamp(0.76 * w, std::min(a, w), w);
    const double sideMin = std::min(scaled(220.0, 260.0, 180.0), stage.cardWidth);
    stage.sideWidth = std::clamp(0.56 * stage.cardWidth, sideMin, stage.cardWidth);
    stage.sideInset = scaled(34.0, 46.0, 24.0);
    return stage;
}

}  // namespace quorvinel::tv
