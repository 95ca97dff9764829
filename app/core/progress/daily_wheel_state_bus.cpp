#include "core/progress/daily_wheel_state_bus.h"

namespace quorvinel {

DailyWheelStateBus& DailyWheelStateBus::instance() {
    static DailyWheelStateBus* bus = new DailyWheelStateBus;
    return *bus;
}

}  // namespace quorvinel

#include "moc_daily_wheel_state_bus.cpp"
