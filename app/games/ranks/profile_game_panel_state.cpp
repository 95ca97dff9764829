#include "games/ranks/profile_game_panel_state.h"

#include "core/errors.h"
#include "core/session/user_session.h"
#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include <QPointer>

namespace quorvinel {

namespace {

int multiplierStep(qint64 value) {
    if (value >= 10) return 10;
    if (value >= 5) return 5;
    if (value >= 2) return 2;
    return 1;
}

}  // namespace

int profileGameArtMultiplier(const std::optional<ProfileGameSummary>& summary) {
    if (!summary) return 1;
    return multiplierStep(summary->lastSpinMultiplier > 0 ? summary->lastSpinMultiplier : summary->level);
}

int profileGameHeroineIndexFor(int multiplier) {
    static const int table[] = {1, 2, 5, 10};
    const int wanted = dailyWheelHeroineFor(multiplier).multiplier;
    for (int i = 0; i < 4; ++i) {
        if (table[i] == wanted) return i;
    }
    return 0;
}

ProfileGamePanelState::ProfileGamePanelState(QObject* parent) : QObject(parent) {}

ProfileGamePanelState::ProfileGamePanelState(qint64 userId, SummaryLoader load, QObject* parent)
    : QObject(parent), userId_(userId), load_(std::move(load)) {}

ProfileGamePanelState::~ProfileGamePanelState() { rotation_.stop(); }

void ProfileGamePanelState::onStart() {
    if (started_) return;
    started_ = true;
    shown_ = true;
    // Whether the wheel opens follows a sign-in or sign-out while shown.
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, &ProfileGamePanelState::changed);
    glow_ = new QVariantAnimation(this);
    glow_->setStartValue(0.0);
    glow_->setEndValue(1.0);
    glow_->setDuration(kGlowLoopMs);
    glow_->setLoopCount(-1);
    connect(glow_, &QVariantAnimation::valueChanged, this, &ProfileGamePanelState::glowPhaseChanged);
    if (selectedTab_ == 0 && tickerEnabled_) startGlow();
    summary_ = ProfileGameSummaryCache::peek(userId_);
    resetPrizePageOnChange(summary_, true);
    syncHeroineFromSummary(summary_, true);
    summaryLoading_ = !summary_;
    restartHeroineRotation();
    emit changed();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadGameSummary();
    });
}

void ProfileGamePanelState::dispose() {
    shown_ = false;
    rotation_.stop();
    if (glow_) glow_->stop();
}

void ProfileGamePanelState::setUserId(qint64 userId) {
    if (userId == userId_) return;
    userId_ = userId;
    emit userIdChanged();
    if (!started_) return;
    // Whatever is pending now belongs to the previous user.
    ++summaryGeneration_;
    ++activityGeneration_;
    summary_ = ProfileGameSummaryCache::peek(userId_);
    resetPrizePageOnChange(summary_, true);
    syncHeroineFromSummary(summary_, true);
    summaryLoading_ = !summary_;
    activityLoading_ = false;
    activityPage_ = UserTournamentActivityPage::empty();
    activityItems_.clear();
    resetTournamentPage();
    activityLoaded_ = false;
    summaryError_.reset();
    activityError_.reset();
    emit changed();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadGameSummary();
    });
    if (selectedTab_ == 1) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadTournamentActivity();
        });
    }
    restartHeroineRotation();
}

void ProfileGamePanelState::setIsOwnProfile(bool own) {
    if (own == isOwnProfile_) return;
    isOwnProfile_ = own;
    emit changed();
}

bool ProfileGamePanelState::canOpenWheel() const {
    if (!isOwnProfile_) return false;
    if (signedInForTesting_) return *signedInForTesting_;
    return UserSession::instance().currentUserId() > 0;
}

QVariant ProfileGamePanelState::qmlSummary() const {
    return QVariant::fromValue(summary_.value_or(ProfileGameSummary::empty()));
}

void ProfileGamePanelState::resetPrizePageOnChange(const std::optional<ProfileGameSummary>& summary, bool force) {
    const std::optional<qint64> first =
        summary && !summary->recentPrizes.isEmpty() ? std::optional(summary->recentPrizes.first().id) : std::nullopt;
    const int count = summary ? int(summary->recentPrizes.size()) : 0;
    const int pages = (count + kPrizesPerPage - 1) / kPrizesPerPage;
    if (!force && first == firstRecentPrizeId_ && pages > 0 && prizePageIndex_ < pages) return;
    firstRecentPrizeId_ = first;
    prizePageIndex_ = 0;
    emit prizePagerReset();
}

void ProfileGamePanelState::syncHeroineFromSummary(const std::optional<ProfileGameSummary>& summary, bool force) {
    const int multiplier = profileGameArtMultiplier(summary);
    if (!force && heroineMultiplier_ == multiplier) return;
    heroineMultiplier_ = multiplier;
    heroineIndex_ = profileGameHeroineIndexFor(multiplier);
    emit changed();
}

Task<void> ProfileGamePanelState::loadGameSummary(bool force) {
    if (userId_ <= 0) co_return;
    QPointer<ProfileGamePanelState> self(this);
    const quint64 gen = ++summaryGeneration_;
    const qint64 userId = userId_;
    if (shown_) {
        if (const std::optional<ProfileGameSummary> cached = ProfileGameSummaryCache::peek(userId)) summary_ = cached;
        summaryLoading_ = !summary_;
        summaryError_.reset();
        emit changed();
    }
    std::optional<ProfileGameSummary> loaded;
    std::exception_ptr failure;
    try {
        Task<ProfileGameSummary> pending;
        if (load_) pending = load_(userId, force);
        else pending = ProfileGameSummaryCache::load(userId, force);
        loaded = co_await pending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown_ || gen != self->summaryGeneration_ || userId != self->userId_) co_return;
    if (!loaded) {
        // Only without a cached value: the cache answers with it otherwise.
        self->resetPrizePageOnChange(ProfileGameSummary::empty());
        self->summary_ = ProfileGameSummary::empty();
        self->summaryLoading_ = false;
        self->summaryError_ = errorTextForm(failure);
        emit self->changed();
        co_return;
    }
    self->resetPrizePageOnChange(loaded);
    self->summary_ = loaded;
    self->syncHeroineFromSummary(loaded);
    self->summaryLoading_ = false;
    emit self->changed();
}

}  // namespace quorvinel

#include "moc_profile_game_panel_state.cpp"
