#include "games/ranks/ranks_screen_state.h"

#include "core/decorations/profile_decor_refresher.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace quorvinel {

RanksScreenState::RanksScreenState(RanksScreenLoads loads, QObject* parent)
    : QObject(parent), loads_(std::move(loads)) {}

RanksScreenState::~RanksScreenState() { dispose(); }

void RanksScreenState::onStart() {
    if (started_ || disposed_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    currentTab_ = 0;
}

void RanksScreenState::afterFirstFrame() {
    if (afterFrameRan_ || !mounted()) return;
    afterFrameRan_ = true;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadAfterFirstFrame();
    });
}

Task<void> RanksScreenState::loadAfterFirstFrame() {
    QPointer<RanksScreenState> self(this);
    const RanksScreenLoads loads = loads_;
    // The all-time list is asked for only once the month list has ended.
    if (loads.loadMonthRanks) co_await loads.loadMonthRanks();
    if (loads.loadAllTimeRanks) co_await loads.loadAllTimeRanks();
    if (!self || !self->mounted()) co_return;
    if (loads.prefetchProfiles) {
        loads.prefetchProfiles(0);
        loads.prefetchProfiles(1);
    }
    if (loads.scrollToOwnRow) loads.scrollToOwnRow(self->currentTab_);
    self->repaint_.start(kRepaintInterval, [self] {
        if (self) self->rebuild();
    });
    self->tabListener_ = true;
}

void RanksScreenState::setCurrentTab(int tab) {
    tab = std::clamp(tab, 0, kTabCount - 1);
    if (tab == currentTab_) return;
    currentTab_ = tab;
    emit changed();
    if (tabListener_ && loads_.scrollToOwnRow) loads_.scrollToOwnRow(tab);
}

void RanksScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    repaint_.stop();
    tabListener_ = false;
}

void RanksScreenState::rebuild() {
    if (!mounted()) return;
    ++buildCount_;
    emit changed();
}

}  // namespace quorvinel
