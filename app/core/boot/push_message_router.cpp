#include "core/boot/push_message_router.h"

#include "core/async/clock.h"
#include "core/service_reset.h"

namespace quorvinel {
namespace {

const ServiceReset routerReset([] { PushMessageRouter::instance().resetForTesting(); });

}  // namespace

PushMessageRouter& PushMessageRouter::instance() {
    static PushMessageRouter router;
    return router;
}

void PushMessageRouter::bindNavigator(QObject* navigator) {
    if (installed_) return;
    installed_ = true;
    navigator_ = navigator;
    ready_ = false;
    pending_.reset();
    if (retryTimer_ != 0) {
        Clock::current().stopTimer(retryTimer_);
        retryTimer_ = 0;
    }
}

void PushMessageRouter::setReady() { ready_ = true; }

void PushMessageRouter::resetRegistration() { registered_ = false; }

void PushMessageRouter::resetForTesting() { *this = PushMessageRouter(); }

}  // namespace quorvinel
