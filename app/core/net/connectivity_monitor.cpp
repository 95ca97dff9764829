#include "core/net/connectivity_monitor.h"

#include "core/net/connectivity_probe.h"
#include "core/service_reset.h"

namespace quorvinel {
namespace {

const ServiceReset monitorReset([] { ConnectivityMonitor::instance().resetForTesting(); });

}  // namespace

ConnectivityMonitor& ConnectivityMonitor::instance() {
    static ConnectivityMonitor monitor;
    return monitor;
}

ConnectivityMonitor::~ConnectivityMonitor() { cancelResumeCheck(); }

void ConnectivityMonitor::launchCheck() {
    launch([]() -> Task<void> { co_await ConnectivityMonitor::instance().checkNow(); });
}

void ConnectivityMonitor::retain() {
    ++watchers_;
    observing_ = true;
    updatePeriodicCheck();
    if (isAppResumed()) launchCheck();
}

void ConnectivityMonitor::release() {
    if (watchers_ >= 1) --watchers_;
    if (watchers_ > 0) return;
    watchers_ = 0;
    periodic_.stop();
    cancelResumeCheck();
    observing_ = false;
}

Task<bool> ConnectivityMonitor::checkNow() { return ConnectivityProbe::instance().check({.force = true}); }

bool ConnectivityMonitor::inResumeGrace() const {
    return resumeGraceEnd_ && clock::steadyNow() < *resumeGraceEnd_;
}

void ConnectivityMonitor::onLifecycleChanged(AppLifecycleState state) {
    // The state is kept even without watchers: a screen that retains the
    // monitor later must not find a stale "paused" from before.
    state_ = state;
    if (!observing_) return;
    if (state != AppLifecycleState::Resumed) {
        periodic_.stop();
        cancelResumeCheck();
        return;
    }
    resumeGraceEnd_ = clock::steadyNow() + kResumeGrace;
    updatePeriodicCheck();
    cancelResumeCheck();
    resumeCheckClock_ = &Clock::current();
    resumeCheck_ = resumeCheckClock_->startTimer(kResumeCheckDelay, false, Zone::bind([this] {
        resumeCheckClock_ = nullptr;
        resumeCheck_ = 0;
        if (watchers_ > 0 && isAppResumed()) launchCheck();
    }));
}

void ConnectivityMonitor::updatePeriodicCheck() {
    if (!isAppResumed() || watchers_ == 0) {
        periodic_.stop();
        return;
    }
    if (periodic_.isActive()) return;
    periodic_.start(kCheckInterval, [this] {
        if (isAppResumed()) launchCheck();
    });
}

void ConnectivityMonitor::cancelResumeCheck() {
    if (resumeCheckClock_) Clock::stopTimerOn(resumeCheckClock_, resumeCheck_);
    resumeCheckClock_ = nullptr;
    resumeCheck_ = 0;
}

void ConnectivityMonitor::resetForTesting() {
    periodic_.stop();
    cancelResumeCheck();
    state_ = AppLifecycleState::Resumed;
    watchers_ = 0;
    resumeGraceEnd_.reset();
    observing_ = false;
}

}  // namespace quorvinel
