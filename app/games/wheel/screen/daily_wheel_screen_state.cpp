#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "games/wheel/screen/daily_wheel_prize_views.h"

#include "core/motion_policy.h"

#include <QAccessible>

#include "games/wheel/daily_wheel_sound.h"
#include "games/wheel/daily_wheel_view_rules.h"

#include "core/auth/current_profile_refresher.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/net/connectivity_probe.h"
#include "core/progress/daily_wheel_state_bus.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(quorvinel::DailyWheelState)

namespace quorvinel {

namespace {

std::optional<DailyWheelScreenBackend>& backendOverride() {
    static std::optional<DailyWheelScreenBackend> backend;
    return backend;
}

qint64 highestWinId(const QList<DailyWheelWinner>& wins) {
    qint64 top = 0;
    for (const DailyWheelWinner& w : wins) top = std::max(top, w.id);
    return top;
}

bool sameWinIds(const QList<DailyWheelWinner>& a, const QList<DailyWheelWinner>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id) return false;
    return true;
}

QVariantMap prizeForQml(const DailyWheelPrize& p) { return dailyWheelPrizeForQml(p); }

}  // namespace

DailyWheelScreenBackend DailyWheelScreenBackend::api() {
    return {
        [] { return DailyWheelApi::getDailyWheel(); },
        [](QString filter, qint64 offset) { return DailyWheelApi::getDailyWheelHistory(std::move(filter), offset); },
        [](int count) { return DailyWheelApi::spinDailyWheel(count); },
        [](QString mode) { return DailyWheelApi::getDailyWheelTopWins(std::move(mode)); },
        [](QString key) { return DailyWheelApi::claimDailyWheelBonus(std::move(key)); },
        [] { return DailyWheelApi::claimDailyWheelAdBonus(); },
    };
}

DailyWheelScreenHooks& DailyWheelScreenHooks::instance() {
    static DailyWheelScreenHooks hooks;
    return hooks;
}

void DailyWheelTickGate::reset(std::optional<double> pitch, std::optional<double> offset) {
    lastTickMicros.reset();
    if (pitch && offset && *pitch > 0 && std::isfinite(*pitch) && std::isfinite(*offset))
        lastIndex = trackIndexAt(*pitch, std::max(0.0, *offset));
    else
        lastIndex = -1;
}

bool DailyWheelTickGate::shouldTick(qint64 elapsedMicros, double offset) {
    if (!std::isfinite(offset)) return false;
    const int index = trackIndexAt(kDailyWheelCardPitch, std::max(0.0, offset));
    if (index == lastIndex) return false;
    lastIndex = index;
    if (lastTickMicros && elapsedMicros - *lastTickMicros < kLeastGapMicros) return false;
    lastTickMicros = elapsedMicros;
    return true;
}

void publishDailyWheelState(const DailyWheelState& state) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId > 0 && DailyWheelScreenHooks::instance().invalidateGameSummary)
        DailyWheelScreenHooks::instance().invalidateGameSummary(userId);
    DailyWheelStateBus::instance().publish(QVariant::fromValue(state));
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::DailyWheel});
}

QString wheelErrorText(const QString& failure) {
    QString text = failure;
    text.remove(QStringLiteral("ApiControllerException: "));
    text.remove(QStringLiteral("Exception: "));
    return text.trimmed();
}

QString wheelErrorText(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return wheelErrorText(QString::fromUtf8(e.what()));
    } catch (...) {
        return {};
    }
}

QList<int> dailyWheelOfferedCounts(const DailyWheelState& state) {
    QList<int> out;
    for (int c : {1, 2, 5, 10})
        if (c <= state.remainingSpins) out.append(c);
    if (out.isEmpty()) out.append(1);
    return out;
}

int dailyWheelEffectiveCount(const DailyWheelState& state, int chosen) {
    const QList<int> offered = dailyWheelOfferedCounts(state);
    return offered.contains(chosen) ? chosen : offered.back();
}

bool dailyWheelAnimationsAllowed(bool platformDisablesAnimations, bool accessibleNavigation) {
    return AppSettings::instance().dailyWheelAnimationsEnabled() && !platformDisablesAnimations && !accessibleNavigation;
}

QString dailyWheelHistoryKey(int section, int decorFilter) {
    switch (section) {
    case 0: return QStringLiteral("all");
    case 1: return QStringLiteral("xp");
    case 2:
        switch (decorFilter) {
        case 1: return QStringLiteral("profile_avatar");
        case 2: return QStringLiteral("profile_frame");
        case 3: return QStringLiteral("profile_header");
        case 4: return QStringLiteral("profile_background");
        default: return QStringLiteral("decor");
        }
    default: return {};
    }
}

// --- creation and teardown ---------------------------------------------------

DailyWheelScreenState::DailyWheelScreenState(QObject* parent)
    : QObject(parent), backend_(backendOverride().value_or(DailyWheelScreenBackend::api())) {
    animationsEnabled_ = AppSettings::instance().dailyWheelAnimationsEnabled();
    // The platform's request to reduce motion: the first reading is only
    // stored, a later change applies (a spin under way lands at once).
    reducedMotion_ = platformRequestsReducedMotion();
}

void DailyWheelScreenState::start() {
    if (started_) return;
    started_ = true;
    // Nothing spins yet: a change since construction only rebuilds.
    setReducedMotion(platformRequestsReducedMotion());
    motionConnection_ = connect(&MotionPolicy::instance(), &MotionPolicy::changed, this,
                                [this] { setReducedMotion(platformRequestsReducedMotion()); });
    settingsConnection_ = connect(&AppSettings::instance(), &AppSettings::dailyWheelAnimationsEnabledChanged, this,
                                  [this] { onSettingsChanged(); });
    trackAnimation_ = new QVariantAnimation(this);
    trackAnimation_->setDuration(kScrollMs);
    connect(trackAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (trackAnimation_->state() == QAbstractAnimation::Running) onTrackFrame(v.toDouble());
    });
    connect(trackAnimation_, &QAbstractAnimation::finished, this, [this] {
        if (trackRun_) std::exchange(trackRun_, std::nullopt)->complete(true);
    });
    loadWheel();
    startTopWinsTimer();
}

void DailyWheelScreenState::onSettingsChanged() {
    const bool enabled = AppSettings::instance().dailyWheelAnimationsEnabled();
    if (!shown_ || enabled == animationsEnabled_) return;
    animationsEnabled_ = enabled;
    emit changed();
    // A spin waiting for its win sound goes on at once.
    if (!enabled) cancelWinSoundPause();
}

void DailyWheelScreenState::startTopWinsTimer() {
    valuableWinsTimer_.stop();
    valuableWinsTimer_.start(kPollInterval, [this] { launch([this] { return pollValuableWins(); }); });
}

DailyWheelScreenState::~DailyWheelScreenState() {
    shown_ = false;
    if (recentWinsSheet_) std::exchange(recentWinsSheet_, std::nullopt)->complete(0);
    disconnect(settingsConnection_);
    disconnect(motionConnection_);
    valuableWinsTimer_.stop();
    if (highlightTimer_) Clock::current().stopTimer(std::exchange(highlightTimer_, 0));
    if (scrollResumeTimer_) Clock::current().stopTimer(std::exchange(scrollResumeTimer_, 0));
    cancelWinSoundPause();
    DailyWheelSound::stopAll();
    stopTrack();
}

void DailyWheelScreenState::setBackendForTesting(std::optional<DailyWheelScreenBackend> backend) {
    backendOverride() = std::move(backend);
}

void DailyWheelScreenState::stopTrack() {
    if (trackAnimation_) trackAnimation_->stop();
    if (trackRun_) std::exchange(trackRun_, std::nullopt)->complete(false);
}

void DailyWheelScreenState::setTrackOffset(double offset) {
    if (!std::isfinite(offset)) offset = 0;
    if (offset == trackOffset_) return;
    trackOffset_ = offset;
    emit trackOffsetChanged();
}

void DailyWheelScreenState::setSpinCount(int count) {
    if (count == spinCount_) return;
    spinCount_ = count;
    emit changed();
}

void DailyWheelScreenState::setRouteCurrent(bool current) { routeCurrent_ = current; }

bool DailyWheelScreenState::platformRequestsReducedMotion() {
    return !MotionPolicy::instance().animationsEnabled() || QAccessible::isActive();
}

void DailyWheelScreenState::setReducedMotion(bool reduced) {
    if (reduced == reducedMotion_) return;
    reducedMotion_ = reduced;
    emit changed();
    if (!reduced) return;
    // Switched on mid-spin: the track jumps to its stop card.
    cancelWinSoundPause();
    if (spinning_) setTrackOffset(std::max(0.0, stopIndex_ * kDailyWheelCardPitch));
    tickGate_.reset();
    stopTrack();
}

// --- loading ----------------------------------------------------------------

Task<void> DailyWheelScreenState::loadWheelTask() {
    if (loadInFlight_ || spinning_ || reaction_ || claimingBonusKey_) co_return;
    QPointer<DailyWheelScreenState> self(this);
    const quint64 claimsAtStart = claimsStarted_;
    loadInFlight_ = true;
    loading_ = true;
    loadError_ = nullptr;
    emit changed();
    const bool hadState = wheelState_ != nullptr;
    launch([self, hadState]() -> Task<void> {
        try {
            co_await ProfileDecorCatalog::refresh(hadState);
        } catch (...) {
        }
        if (isShown(self) && self->wheelState_ && !self->spinning_) emit self->changed();
    });
    try {
        DailyWheelState state = co_await backend_.getDailyWheel();
        if (!isShown(self)) co_return;
        if (claimsStarted_ != claimsAtStart) {
            // A claim ran meanwhile: this answer may predate it, and would
            // take the claimed spins off the counters the claim's own
            // answer set.
            loading_ = false;
            loadInFlight_ = false;
            emit changed();
            co_return;
        }
        auto shared = std::make_shared<const DailyWheelState>(std::move(state));
        wheelState_ = shared;
        spinCount_ = dailyWheelEffectiveCount(*shared, spinCount_);
        loading_ = false;
        seedHistory(*shared);
        emit changed();
        const QString key = historyKey();
        if (!key.isEmpty() && key != u"all") ensureHistoryLoaded(key);
        lastSeenWinId_ = std::max(lastSeenWinId_, highestWinId(shared->topWins));
        publishDailyWheelState(*shared);
    } catch (...) {
        if (!isShown(self)) co_return;
        loadError_ = std::current_exception();
        loading_ = false;
        emit changed();
    }
    loadInFlight_ = false;
}

bool DailyWheelScreenState::pollAllowed() const {
    if (valuableWinsInFlight_ || !wheelState_ || loading_ || spinning_ || stagePaused_ || reaction_) return false;
    if (AppReachability::instance().status() == AppReachabilityStatus::Offline) return false;
    if (ConnectivityProbe::instance().lastResult() == false) return false;
    if (AppLifecycle::instance().state() != AppLifecycleState::Resumed) return false;
    return routeCurrent_;
}

Task<void> DailyWheelScreenState::pollValuableWins() {
    if (!pollAllowed()) co_return;
    QPointer<DailyWheelScreenState> self(this);
    const std::shared_ptr<const DailyWheelState> remembered = wheelState_;
    valuableWinsInFlight_ = true;
    try {
        const QList<DailyWheelWinner> wins = co_await backend_.getTopWins(QStringLiteral("valuable"));
        if (!isShown(self)) co_return;
        valuableWinsInFlight_ = false;
        if (spinning_ || stagePaused_ || reaction_ || !routeCurrent_ || wheelState_ != remembered) co_return;
        std::optional<qint64> featured;
        if (lastSeenWinId_ > 0) {
            const qint64 own = UserSession::instance().currentUserId();
            for (const DailyWheelWinner& w : wins) {
                if (w.id > lastSeenWinId_ && w.userId != own) {
                    featured = w.id;
                    break;
                }
            }
        }
        const qint64 top = highestWinId(wins);
        if (sameWinIds(wins, wheelState_->topWins)) {
            lastSeenWinId_ = std::max(lastSeenWinId_, top);
            co_return;
        }
        wheelState_ = std::make_shared<const DailyWheelState>(wheelState_->withTopWins(wins));
        lastSeenWinId_ = std::max(lastSeenWinId_, top);
        if (featured) highlightedWinId_ = featured;
        emit changed();
        if (featured) scheduleHighlightClear(*featured);
    } catch (...) {
        if (isShown(self)) valuableWinsInFlight_ = false;
    }
}

void DailyWheelScreenState::recomputeStagePaused() {
    const bool paused = scrolling_ || openSheets_ > 0;
    if (paused == stagePaused_) return;
    stagePaused_ = paused;
    emit changed();
}

Task<void> DailyWheelScreenState::runWithStagePaused(std::function<Task<void>()> action) {
    QPointer<DailyWheelScreenState> self(this);
    ++openSheets_;
    recomputeStagePaused();
    co_await clock::delay(std::chrono::milliseconds(0));
    if (!isShown(self)) co_return;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (isShown(self)) {
        openSheets_ = std::max(0, openSheets_ - 1);
        recomputeStagePaused();
    }
    if (failure) std::rethrow_exception(failure);
}

void DailyWheelScreenState::openWinnerProfile(qint64 userId) {
    if (userId <= 0) return;
    const auto& open = DailyWheelScreenHooks::instance().openPublicProfile;
    if (!open) return;
    launch([this, userId, open]() -> Task<void> {
        try {
            co_await runWithStagePaused([open, userId] { return open(userId); });
        } catch (...) {
        }
    });
}

void DailyWheelScreenState::openRecentWinsSheet() {
    launch([this]() -> Task<void> {
        try {
            co_await openRecentWinsSheetTask();
        } catch (const std::exception& e) {
            qWarning("Daily wheel recent wins sheet failed: %s", e.what());
        }
    });
}

Task<void> DailyWheelScreenState::openRecentWinsSheetTask() {
    if (recentWinsSheet_) co_return;
    QPointer<DailyWheelScreenState> self(this);
    qint64 chosen = 0;
    co_await runWithStagePaused([self, &chosen]() -> Task<void> {
        if (!isShown(self)) co_return;
        self->recentWinsSheet_.emplace();
        Task<qint64> closed = self->recentWinsSheet_->task();
        emit self->recentWinsSheetRequested();
        chosen = co_await std::move(closed);
    });
    if (isShown(self) && chosen > 0) openWinnerProfile(chosen);
}

void DailyWheelScreenState::recentWinsSheetClosed(qint64 userId) {
    if (recentWinsSheet_) std::exchange(recentWinsSheet_, std::nullopt)->complete(std::max<qint64>(0, userId));
}

void DailyWheelScreenState::onSceneCardChanged(int) {
    if (!shown_ || spinning_ || reducedMotion_) return;
    launch([]() -> Task<void> { co_await DailyWheelSound::playTick(); });
}

// --- history ----------------------------------------------------------------

void DailyWheelScreenState::seedHistory(const DailyWheelState& state) {
    ++historyGeneration_;
    historyItems_.clear();
    historyHasMoreByKey_.clear();
    historyLoading_.clear();
    const QList<DailyWheelSpinRecord> first = state.history.mid(0, 10);
    historyItems_.insert(QStringLiteral("all"), first);
    historyHasMoreByKey_.insert(QStringLiteral("all"), state.historyHasMore || first.size() == 10);
}

QList<DailyWheelSpinRecord> DailyWheelScreenState::historyEntries() const {
    const QString key = historyKey();
    if (key.isEmpty()) return {};
    if (historyItems_.contains(key)) return historyItems_.value(key);
    if (key == u"all" && wheelState_) return wheelState_->history.mid(0, 10);
    return {};
}

bool DailyWheelScreenState::historyHasMore() const {
    const QString key = historyKey();
    if (historyHasMoreByKey_.contains(key)) return historyHasMoreByKey_.value(key);
    return historyEntries().size() >= 10;
}

void DailyWheelScreenState::ensureHistoryLoaded(const QString& key) {
    if (key.isEmpty() || historyItems_.contains(key) || historyLoading_.contains(key)) return;
    loadHistoryPage(true, key);
}

Task<void> DailyWheelScreenState::loadHistoryPage(bool reset, QString key) {
    if (key.isEmpty()) key = historyKey();
    if (key.isEmpty() || historyLoading_.contains(key)) co_return;
    QPointer<DailyWheelScreenState> self(this);
    const QList<DailyWheelSpinRecord> base = reset ? QList<DailyWheelSpinRecord>() : historyItems_.value(key);
    const quint64 generation = historyGeneration_;
    historyLoading_.insert(key);
    emit changed();
    try {
        const DailyWheelHistoryPage page = co_await backend_.getHistory(key, base.size());
        // A full load reseeded the lists meanwhile: this page belongs to
        // the old ones.
        if (!isShown(self) || generation != historyGeneration_) co_return;
        historyItems_.insert(key, base + page.items);
        historyHasMoreByKey_.insert(key, page.hasMore);
        historyLoading_.remove(key);
        emit changed();
    } catch (...) {
        if (!isShown(self) || generation != historyGeneration_) co_return;
        historyLoading_.remove(key);
        emit changed();
        emit toastRequested(translateText(wheelErrorText(std::current_exception())));
    }
}

void DailyWheelScreenState::selectHistorySection(int section) {
    if (section == historySection_) return;
    historySection_ = section;
    emit changed();
    ensureHistoryLoaded(historyKey());
}

void DailyWheelScreenState::selectDecorFilter(int filter) {
    decorFilter_ = filter;
    emit changed();
    ensureHistoryLoaded(historyKey());
}

// --- the view's lists ---------------------------------------------------------

QVariantList DailyWheelScreenState::offeredCountsForQml() const {
    QVariantList out;
    if (!wheelState_) return {1};
    for (int c : dailyWheelOfferedCounts(*wheelState_)) out.append(c);
    return out;
}

QVariantList DailyWheelScreenState::trackCardsForQml() const {
    QVariantList out;
    const QList<DailyWheelPrize> cards =
        trackCards_.isEmpty() ? buildIdleTrack(wheelState_ ? wheelState_->carousel : QList<DailyWheelPrize>()) : trackCards_;
    for (const DailyWheelPrize& p : cards) out.append(prizeForQml(p));
    return out;
}

QVariantMap DailyWheelScreenState::wonCardForQml() const {
    if (reaction_) return prizeForQml(reaction_->featured);
    return {};
}

QVariantList DailyWheelScreenState::reactionWinsForQml() const {
    QVariantList out;
    if (reaction_)
        for (const DailyWheelPrize& p : reaction_->wins) out.append(prizeForQml(p));
    return out;
}

bool DailyWheelScreenState::reactionFeaturesDecoration() const {
    return reaction_ && isDecorationPrize(reaction_->featured);
}

QVariantList DailyWheelScreenState::recentWinsForQml() const {
    QVariantList out;
    if (!wheelState_) return out;
    for (const DailyWheelWinner& w : wheelState_->topWins) {
        QVariantMap m = prizeForQml(w.prize);
        m.insert(QStringLiteral("id"), w.id);
        m.insert(QStringLiteral("userId"), w.userId);
        m.insert(QStringLiteral("userName"), w.userName);
        out.append(m);
    }
    return out;
}

QVariantList DailyWheelScreenState::historyRowsForQml() const {
    QVariantList out;
    for (const DailyWheelSpinRecord& r : historyEntries()) {
        QVariantMap m = prizeForQml(r.prize);
        m.insert(QStringLiteral("createdAt"), r.createdAt);
        m.insert(QStringLiteral("meta"), dailyWheelHistoryMeta(r));
        out.append(m);
    }
    return out;
}

}  // namespace quorvinel

#include "moc_daily_wheel_screen_state.cpp"
