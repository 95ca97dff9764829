#include "shell/legacy_root_screen_state.h"

#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/net/connectivity_probe.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/settings/app_theme_controller.h"

#include <QPointer>

namespace quorvinel {
namespace {

const ServiceReset hooksReset([] { RootScreenHooks::resetForTesting(); });

}  // namespace

RootScreenHooks& RootScreenHooks::instance() {
    static RootScreenHooks hooks;
    return hooks;
}

void RootScreenHooks::resetForTesting() { instance() = {}; }

LegacyRootScreenState::LegacyRootScreenState(QObject* parent) : QObject(parent) {
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &LegacyRootScreenState::onAppLifecycleChanged);
    connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
            &LegacyRootScreenState::offlineChanged);
}

LegacyRootScreenState::~LegacyRootScreenState() {
    cancelResumeTimer();
    setWatchConnectivity(false);
}

void LegacyRootScreenState::setWatchConnectivity(bool watch) {
    if (watch == watching_) return;
    watching_ = watch;
    if (watch) {
        ConnectivityMonitor::instance().retain();
    } else {
        ConnectivityMonitor::instance().release();
    }
    emit watchConnectivityChanged();
}

bool LegacyRootScreenState::offline() const {
    return AppReachability::instance().status() == AppReachabilityStatus::Offline;
}

void LegacyRootScreenState::setSkipNextResume(bool skip) {
    if (skip == skipNextResume_) return;
    skipNextResume_ = skip;
    emit skipNextResumeChanged();
}

void LegacyRootScreenState::onAppLifecycleChanged(AppLifecycleState state) {
    if (state != AppLifecycleState::Resumed) return;
    AppThemeController::instance().refreshAutoTheme();
    // Not awaited; the refresher never fails.
    CurrentProfileRefresher::instance().refresh(kResumeProfileInterval);
    if (skipNextResume_) {
        setSkipNextResume(false);
        return;
    }
    cancelResumeTimer();
    resumeClock_ = &Clock::current();
    QPointer<LegacyRootScreenState> self(this);
    resumeTimer_ = resumeClock_->startTimer(kResumeRefreshDelay, false, [self] {
        if (!self) return;
        self->resumeTimer_ = 0;
        self->runResumeRefresh();
    });
}

void LegacyRootScreenState::runResumeRefresh() {
    const RootScreenHooks& hooks = RootScreenHooks::instance();
    const bool wide = hooks.useWideDesktopLayout && hooks.useWideDesktopLayout();
    if (wide) {
        if (hooks.loadContinueWatching) hooks.loadContinueWatching();
        if (UserSession::instance().isSignedIn()) {
            if (hooks.loadRecentPostComments) hooks.loadRecentPostComments();
            if (hooks.loadWideDailyWheelSummary) hooks.loadWideDailyWheelSummary(true);
        }
    }
    if (hooks.checkForUpdate) hooks.checkForUpdate();
}

void LegacyRootScreenState::cancelResumeTimer() {
    if (resumeClock_ && resumeTimer_ != 0) resumeClock_->stopTimer(resumeTimer_);
    resumeTimer_ = 0;
}

}  // namespace quorvinel
