#include "shell/root/root_dashboard_loads.h"

#include "core/log/app_log_service.h"
#include "core/net/connectivity_probe.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "shell/legacy_root_screen_state.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

RootDashboardServices RootDashboardServices::defaults(LegacyRootScreenState& screen) {
    QPointer<LegacyRootScreenState> root(&screen);
    RootDashboardServices s;
    s.isShown = [root] { return root && root->mounted(); };
    s.signedIn = [] { return UserSession::instance().isSignedIn(); };
    s.isOffline = [] { return appLooksOffline(); };
    s.currentUserId = [] { return UserSession::instance().currentUserId(); };
    s.showRecentlyViewed = [] { return AppSettings::instance().showRecentlyViewedOnHome(); };
    s.loadRecentEntries = [](int limit) { return RecentlyViewedStore::instance().loadEntries(limit); };
    s.loadVoiceOverEntries = [](int limit) { return KodikWatchProgressStore::instance().loadEntries(limit); };
    s.getDailyWheel = []() -> Task<QVariant> {
        const auto& hook = RootScreenHooks::instance().getDailyWheel;
        if (!hook) co_return QVariant();
        co_return co_await hook();
    };
    s.storeWheelSummary = [root](QVariant summary) {
        if (root) root->applyWheelSummary(summary);
    };
    s.reportError = [](std::exception_ptr failure, QString context) {
        launch([failure, context]() -> Task<void> { co_await quorvinel::reportError(failure, QString(), context); });
    };
    return s;
}

RootDashboardLoads::RootDashboardLoads(RootDashboardServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

void RootDashboardLoads::repaintIf(bool repaint) {
    if (repaint) emit changed();
}

void RootDashboardLoads::setContinueWatchingTab(int tab) {
    const int next = tab == 1 ? 1 : 0;
    if (next == continueWatchingTab_) return;
    continueWatchingTab_ = next;
    emit changed();
}

void RootDashboardLoads::setPageIndices(int recent, int voiceOver) {
    if (recent == recentPageIndex_ && voiceOver == voiceOverPageIndex_) return;
    recentPageIndex_ = std::max(0, recent);
    voiceOverPageIndex_ = std::max(0, voiceOver);
    emit changed();
}

void RootDashboardLoads::dropRecentTitle(qint64 animeId) {
    const auto removed = std::remove_if(recentEntries_.begin(), recentEntries_.end(),
                                        [animeId](const RecentlyViewedEntry& entry) { return entry.postId == animeId; });
    if (removed == recentEntries_.end()) return;
    recentEntries_.erase(removed, recentEntries_.end());
    recentPageIndex_ = std::clamp(recentPageIndex_, 0, std::max(0, int(recentEntries_.size()) - 1));
    emit changed();
}

void RootDashboardLoads::emptyLists(bool repaint) {
    recentEntries_.clear();
    voiceOverEntries_.clear();
    continueWatchingLoading_ = false;
    recentPageIndex_ = 0;
    voiceOverPageIndex_ = 0;
    repaintIf(repaint);
}

Task<void> RootDashboardLoads::loadContinueWatching(bool queueIfBusy, bool silent) {
    QPointer<RootDashboardLoads> self(this);
    if (services_.showRecentlyViewed && !services_.showRecentlyViewed()) {
        // No repaint when gone, or when there is nothing to empty.
        emptyLists(shown() && !isIdleAndEmpty());
        co_return;
    }
    if (continueWatchingLoading_) {
        if (queueIfBusy) continueWatchingReloadQueued_ = true;
        co_return;
    }
    continueWatchingLoading_ = true;
    repaintIf(!silent && shown());

    std::exception_ptr failure;
    try {
        // Both stores are read together.
        Task<std::vector<RecentlyViewedEntry>> recent = services_.loadRecentEntries(kListLimit);
        Task<std::vector<KodikWatchProgress>> voice = services_.loadVoiceOverEntries(kListLimit);
        std::exception_ptr voiceFailure;
        std::vector<RecentlyViewedEntry> recentList;
        std::vector<KodikWatchProgress> voiceList;
        try {
            recentList = co_await recent;
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            voiceList = co_await voice;
        } catch (...) {
            voiceFailure = std::current_exception();
        }
        if (!failure) failure = voiceFailure;
        if (!failure && self && self->shown()) {
            if (self->services_.showRecentlyViewed && !self->services_.showRecentlyViewed()) {
                self->emptyLists(true);
            } else {
                self->recentEntries_ = std::move(recentList);
                self->voiceOverEntries_ = std::move(voiceList);
                const bool recentEmpty = self->recentEntries_.empty();
                const bool voiceEmpty = self->voiceOverEntries_.empty();
                if (self->continueWatchingTab_ == 1 && voiceEmpty && !recentEmpty) self->continueWatchingTab_ = 0;
                if (self->continueWatchingTab_ == 0 && recentEmpty && !voiceEmpty) self->continueWatchingTab_ = 1;
                if (self->recentPageIndex_ >= int(self->recentEntries_.size())) self->recentPageIndex_ = 0;
                if (self->voiceOverPageIndex_ >= int(self->voiceOverEntries_.size())) self->voiceOverPageIndex_ = 0;
                emit self->changed();
                emit self->pagesRestored();
            }
        }
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    self->continueWatchingLoading_ = false;
    self->repaintIf(self->shown());
    if (self->continueWatchingReloadQueued_) {
        self->continueWatchingReloadQueued_ = false;
        // Not awaited: its own failure goes to the zone, not to this caller.
        launch([self]() -> Task<void> {
            if (self) co_await self->loadContinueWatching(true, true);
        });
    }
    if (failure) std::rethrow_exception(failure);
}

Task<void> RootDashboardLoads::loadWideDailyWheelSummary(bool queueIfBusy, bool silent) {
    QPointer<RootDashboardLoads> self(this);
    if ((services_.signedIn && !services_.signedIn()) || (services_.isOffline && services_.isOffline())) co_return;
    if (wheelSummaryLoading_) {
        if (queueIfBusy) wheelSummaryReloadQueued_ = true;
        co_return;
    }
    wheelSummaryLoading_ = true;
    repaintIf(!silent && shown());
    const auto accountNow = [this] { return services_.currentUserId ? services_.currentUserId() : qint64(0); };
    const qint64 askedFor = accountNow();
    const quint64 generation = wheelSummaryGeneration_;
    std::exception_ptr failure;
    try {
        const auto get = services_.getDailyWheel;
        const QVariant summary = get ? co_await get() : QVariant();
        // Another account's summary, or one older than a streamed one, is not kept.
        const bool current = self && self->wheelSummaryGeneration_ == generation && accountNow() == askedFor;
        if (current && self->shown() && summary.isValid() && self->services_.storeWheelSummary) {
            self->services_.storeWheelSummary(summary);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    const bool otherAccount = accountNow() != askedFor;
    if (failure && self->services_.reportError) self->services_.reportError(failure, kWheelSummaryContext);
    // A streamed summary came meanwhile: the flag was cleared then, and a
    // load started since owns it and the queue.
    if (self->wheelSummaryGeneration_ != generation) co_return;
    self->wheelSummaryLoading_ = false;
    self->repaintIf(self->shown());
    // The account signed in now (if any) was turned away while this load ran.
    if (otherAccount) self->wheelSummaryReloadQueued_ = true;
    if (self->wheelSummaryReloadQueued_) {
        self->wheelSummaryReloadQueued_ = false;
        co_await self->loadWideDailyWheelSummary(true, true);
    }
}

void RootDashboardLoads::takeStreamedSummary() {
    ++wheelSummaryGeneration_;
    // The streamed summary is as fresh as a queued reload would be.
    wheelSummaryReloadQueued_ = false;
    if (!wheelSummaryLoading_) return;
    wheelSummaryLoading_ = false;
    repaintIf(shown());
}

RootDashboardLoads* rootDashboardLoadsOf(LegacyRootScreenState& screen) {
    static const QString kName = QStringLiteral("rootDashboardLoads");
    if (auto* existing = screen.findChild<RootDashboardLoads*>(kName, Qt::FindDirectChildrenOnly)) return existing;
    auto* loads = new RootDashboardLoads(RootDashboardServices::defaults(screen), &screen);
    loads->setObjectName(kName);
    // The dashboard's repaint is the root's.
    QObject::connect(loads, &RootDashboardLoads::changed, &screen, &LegacyRootScreenState::changed);
    return loads;
}

}  // namespace quorvinel

#include "moc_root_dashboard_loads.cpp"
