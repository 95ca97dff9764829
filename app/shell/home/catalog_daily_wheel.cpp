// The home screen's wheel action.
#include "shell/home/catalog_screen_state.h"

#include "core/session/user_session.h"

namespace quorvinel::home {

void CatalogScreenState::setDailyWheelBanner(QObject* banner) {
    if (banner == dailyWheelBanner_) return;
    dailyWheelBanner_ = banner;
    emit changed();
}

void CatalogScreenState::requestDailyWheel() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openDailyWheel();
    });
}

Task<void> CatalogScreenState::openDailyWheel() {
    QPointer<CatalogScreenState> self(this);
    const CatalogRootLinks links = rootLinks_;
    if (!UserSession::instance().isSignedIn()) {
        if (links.signIn) co_await links.signIn();
        if (!self || !self->isShown() || !UserSession::instance().isSignedIn()) co_return;
    }
    std::optional<int> target;
    if (links.openDailyWheel) {
        co_await links.openDailyWheel();
    } else if (links.pushDailyWheelScreen) {
        target = co_await links.pushDailyWheelScreen();
    } else {
        co_return;
    }
    if (!self || !self->isShown()) co_return;
    if (self->dailyWheelBanner_) QMetaObject::invokeMethod(self->dailyWheelBanner_, "refresh");
    // Home, schedule, my list, profile, messages.
    if (target && *target >= 0 && links.selectTab) links.selectTab(std::min(*target, 4));
}

}  // namespace quorvinel::home
