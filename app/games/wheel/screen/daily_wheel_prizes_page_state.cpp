#include "games/wheel/screen/daily_wheel_prizes_page_state.h"

namespace quorvinel {

void DailyWheelPrizesPageState::setGivenPrizes(const QVariantList& prizes) {
    if (prizes == givenPrizes_) return;
    givenPrizes_ = prizes;
    emit givenPrizesChanged();
}

void DailyWheelPrizesPageState::start() {
    prizes_ = givenPrizes_;
    loading_ = false;
    emit changed();
}

}  // namespace quorvinel

#include "moc_daily_wheel_prizes_page_state.cpp"
