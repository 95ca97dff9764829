// The game panel's tabs and motion: the tab switch, the header's refresh,
// the wheel screen's round trip, the glow loop and the heroine rotation.

#include "games/ranks/profile_game_panel_state.h"

#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"

#include <QPointer>

namespace quorvinel {

void ProfileGamePanelState::selectTab(int tab) {
    selectedTab_ = tab == 1 ? 1 : 0;
    if (selectedTab_ == 1) {
        stopGlow();
    } else {
        startGlow();
    }
    emit changed();
    if (selectedTab_ == 1 && !activityLoaded_ && !activityLoading_) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadTournamentActivity();
        });
    }
    restartHeroineRotation();
}

void ProfileGamePanelState::refresh() {
    if (summaryLoading_ || activityLoading_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadGameSummary(true);
    });
    if (selectedTab_ == 1) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadTournamentActivity();
        });
    }
}

void ProfileGamePanelState::openWheel() {
    if (!canOpenWheel()) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openWheelAndRefresh();
    });
}

Task<void> ProfileGamePanelState::openWheelAndRefresh() {
    QPointer<ProfileGamePanelState> self(this);
    WheelOpener open = openWheel_;
    if (open) {
        co_await open();
    } else {
        const QVariantMap properties{{QStringLiteral("wheelUrl"), RootScreenHooks::instance().dailyWheelScreenUrl}};
        co_await pushQmlPage(RootViewRules::instance().navigator(),
                             QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Root/DailyWheelPage.qml")), properties);
    }
    if (!self || !self->shown_) co_return;
    ProfileGameSummaryCache::invalidate(self->userId_);
    co_await self->loadGameSummary(true);
}

void ProfileGamePanelState::setTickerEnabled(bool enabled) {
    if (enabled == tickerEnabled_) return;
    tickerEnabled_ = enabled;
    if (enabled && selectedTab_ == 0) {
        startGlow();
    } else {
        stopGlow();
    }
    emit changed();
    restartHeroineRotation();
}

void ProfileGamePanelState::setPrizePageIndex(int page) {
    if (page == prizePageIndex_) return;
    prizePageIndex_ = page;
    emit changed();
}

double ProfileGamePanelState::glowPhase() const { return glow_ ? glow_->currentValue().toDouble() : 0.0; }

bool ProfileGamePanelState::glowRunning() const { return glow_ && glow_->state() == QAbstractAnimation::Running; }

void ProfileGamePanelState::startGlow() {
    // The loop stands still where animations may not run.
    if (!glow_ || !tickerEnabled_ || !shown_ || !heroineInView_) return;
    if (glow_->state() != QAbstractAnimation::Running) glow_->start();
}

void ProfileGamePanelState::stopGlow() {
    if (glow_) glow_->stop();
}

void ProfileGamePanelState::setHeroineInView(bool inView) {
    if (inView == heroineInView_) return;
    heroineInView_ = inView;
    if (inView && selectedTab_ == 0) {
        startGlow();
    } else {
        stopGlow();
    }
    emit changed();
    restartHeroineRotation();
}

void ProfileGamePanelState::restartHeroineRotation() {
    const bool wasRotating = rotation_.isActive();
    rotation_.stop();
    if (shown_ && tickerEnabled_ && heroineInView_ && selectedTab_ == 0) {
        rotation_.start(kHeroineTurn, [self = QPointer(this)] {
            if (!self || !self->shown_ || !self->tickerEnabled_ || !self->heroineInView_ || self->selectedTab_ != 0)
                return;
            self->heroineIndex_ = (self->heroineIndex_ + 1) % 4;
            emit self->changed();
        });
    }
    if (wasRotating != rotation_.isActive()) emit changed();
}

}  // namespace quorvinel
