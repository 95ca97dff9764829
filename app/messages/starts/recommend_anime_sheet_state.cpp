#include "messages/starts/recommend_anime_sheet_state.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

RecommendAnimeSheetState::RecommendAnimeSheetState(RecommendAnimeSheetLoads loads, bool forEveningChat,
                                                   QObject* parent)
    : QObject(parent), loads_(std::move(loads)), forEveningChat_(forEveningChat) {}

void RecommendAnimeSheetState::onStart() {
    if (started_) return;
    started_ = true;
    QPointer<RecommendAnimeSheetState> self(this);
    if (forEveningChat_) {
        quota_ = AnimeRecommendationQuota::eveningAllowance();
        quotaLoading_ = false;
    } else {
        launch([self]() -> Task<void> {
            if (self) co_await self->loadQuota();
        });
    }
    launch([self]() -> Task<void> {
        if (self) co_await self->loadCandidates(false);
    });
    emit changed();
}

int RecommendAnimeSheetState::maxChoosable() const { return quota_ ? std::clamp(quota_->maxItems, 1, 5) : 5; }

Task<void> RecommendAnimeSheetState::loadQuota() {
    QPointer<RecommendAnimeSheetState> self(this);
    std::optional<AnimeRecommendationQuota> quota;
    try {
        quota = co_await loads_.quota();
    } catch (const std::exception&) {
        // Without a quota the server decides when the recommendation is sent.
    }
    if (!self || !self->mounted_) co_return;
    self->quota_ = quota;
    self->quotaLoading_ = false;
    emit self->changed();
}

Task<void> RecommendAnimeSheetState::loadCandidates(bool next) {
    QPointer<RecommendAnimeSheetState> self(this);
    if (next && (loadingCandidates_ || !hasMore_)) co_return;
    const quint64 gen = ++generation_;
    const int offset = next ? int(candidates_.size()) : 0;
    loadingCandidates_ = true;
    QList<QVariantMap> page;
    bool failed = false;
    try {
        page = co_await loads_.candidates(offset, kPageSize);
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self || gen != self->generation_ || !self->mounted_) co_return;
    self->loadingCandidates_ = false;
    if (!failed) {
        if (!next) self->candidates_.clear();
        self->candidates_ += page;
        self->hasMore_ = page.size() >= kPageSize;
    }
    emit self->changed();
}

void RecommendAnimeSheetState::onListScroll(double offset, double maxExtent) {
    if (maxExtent - offset > kNextPageDistance) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadCandidates(true);
    });
}

}  // namespace quorvinel
