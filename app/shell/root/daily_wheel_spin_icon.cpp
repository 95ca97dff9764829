#include "shell/root/daily_wheel_spin_icon.h"

#include <cmath>
#include <numbers>

namespace quorvinel {

DailyWheelSpinPose dailyWheelSpinPose(bool active, double value) {
    if (!active) return {};
    const double v = std::isfinite(value) ? value : 0.0;
    const double turn = 2 * std::numbers::pi * v;
    double pulse = std::abs(std::sin(turn));
    if (!std::isfinite(pulse)) pulse = 0;
    return {turn, 1 + kDailyWheelSpinPulse * pulse};
}

double DailyWheelSpinIconRules::rotation(bool active, double value) const {
    return dailyWheelSpinPose(active, value).angle * 180 / std::numbers::pi;
}

double DailyWheelSpinIconRules::scale(bool active, double value) const {
    return dailyWheelSpinPose(active, value).scale;
}

}  // namespace quorvinel

#include "moc_daily_wheel_spin_icon.cpp"
