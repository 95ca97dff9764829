#include "games/ranks/profile_game_panel_state.h"

#include "core/errors.h"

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

ProfileGamePanelState::ProfileGamePanelState(qint64 userId, SummaryLoader load, QObject* parent)
    : QObject(parent), userId_(userId), load_(std::move(load)) {}

void ProfileGamePanelState::onStart() {
    if (started_) return;
    started_ = true;
    prizePage_ = 0;
    activityPage_ = 0;
    artLoop_ = new QVariantAnimation(this);
    artLoop_->setStartValue(0.0);
    artLoop_->setEndValue(1.0);
    artLoop_->setDuration(kArtLoopMs);
    artLoop_->setLoopCount(-1);
    artLoop_->start();
    summary_ = ProfileGameSummaryCache::peek(userId_);
    resetPrizePageOnChange(summary_, true);
    updatePrizePageSize(summary_, true);
    loading_ = !summary_;
    emit changed();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadGameSummary();
    });
}

void ProfileGamePanelState::resetPrizePageOnChange(const std::optional<ProfileGameSummary>& summary, bool force) {
    const std::optional<qint64> first =
        summary && !summary->recentPrizes.isEmpty() ? std::optional(summary->recentPrizes.first().id) : std::nullopt;
    const bool changedFirst = first != firstPrizeId_;
    firstPrizeId_ = first;
    const int count = summary ? int(summary->recentPrizes.size()) : 0;
    const int pages = (count + kPrizesPerPage - 1) / kPrizesPerPage;
    if (force || changedFirst || count == 0 || prizePage_ >= pages) {
        prizePage_ = 0;
        emit prizePagerReset();
    }
}

void ProfileGamePanelState::updatePrizePageSize(const std::optional<ProfileGameSummary>& summary, bool force) {
    const int multiplier = profileGameArtMultiplier(summary);
    if (!force && multiplier == artMultiplier_) return;
    artMultiplier_ = multiplier;
    emit changed();
}

Task<void> ProfileGamePanelState::loadGameSummary(bool force) {
    if (userId_ <= 0) co_return;
    QPointer<ProfileGamePanelState> self(this);
    const quint64 gen = ++generation_;
    const qint64 userId = userId_;
    if (const std::optional<ProfileGameSummary> cached = ProfileGameSummaryCache::peek(userId)) summary_ = cached;
    loading_ = !summary_;
    summaryError_.reset();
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
    if (!self || gen != self->generation_ || userId != self->userId_) co_return;
    if (!loaded) {
        // Only without a cached value: the cache answers with it otherwise.
        loaded = ProfileGameSummary::empty();
        self->summaryError_ = errorTextForm(failure);
    }
    self->resetPrizePageOnChange(loaded);
    self->summary_ = loaded;
    self->updatePrizePageSize(loaded);
    self->loading_ = false;
    emit self->changed();
}

}  // namespace quorvinel
