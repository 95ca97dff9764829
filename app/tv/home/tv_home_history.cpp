// The TV home's watch history row: the large card, its neighbours, the
// arrow keys that step through it and reopening a title where it was left.

#include "tv/home/tv_home_screen_state.h"

#include "core/async/async.h"
#include "core/recent/recent_episode_progress.h"
#include "core/settings/app_settings.h"
#include "core/ui/form_factor_context.h"
#include "tv/tv_frame_steps.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

using namespace std::chrono_literals;

bool TvHomeScreenState::showsHistoryRow() const {
    return showRecentlyViewed_ && AppSettings::instance().showRecentlyViewedOnHome();
}

QVariantList TvHomeScreenState::historyCardsValue() const {
    QVariantList out;
    for (const RecentlyViewedEntry& entry : history_) {
        const tv::TvHistoryCard card = tv::tvHistoryCard(entry);
        out << QVariantMap{{QStringLiteral("title"), card.title},
                           {QStringLiteral("picture"), card.picture.value_or(QString())},
                           {QStringLiteral("episodeLabel"), card.episodeLabel},
                           {QStringLiteral("resumeLabel"), card.resumeLabel},
                           {QStringLiteral("progress"), card.progress},
                           {QStringLiteral("pressable"), entry.postId >= 1}};
    }
    return out;
}

QVariantMap TvHomeScreenState::historyStage(double width) const {
    const FormFactorContext context = FormFactorContext::of(view_);
    const double media = context.mediaSize().width();
    const tv::TvHistoryStage stage = tv::tvHistoryStage(
        width, media, [&](double v, double max, double min) { return context.tvScaled(v, max, min); });
    return {{QStringLiteral("cardWidth"), stage.cardWidth},
            {QStringLiteral("sideWidth"), stage.sideWidth},
            {QStringLiteral("sideInset"), stage.sideInset}};
}

Task<void> TvHomeScreenState::reloadRecentlyViewed() {
    if (historyLoading_) co_return;
    QPointer<TvHomeScreenState> self(this);
    historyLoading_ = true;
    repaint();
    std::exception_ptr failure;
    try {
        const auto load = services_.loadRecentlyViewed;
        std::vector<RecentlyViewedEntry> entries = co_await load(10);
        if (!self || self->disposed_) co_return;
        const bool same = entries == self->history_;
        self->history_ = std::move(entries);
        if (!same) emit self->historyChanged();
        const int count = int(self->history_.size());
        self->historyIndex_ = count > 0 ? std::min(self->historyIndex_, count - 1) : 0;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->disposed_) co_return;
    self->historyLoading_ = false;
    self->repaint();
    if (failure) std::rethrow_exception(failure);
}

void TvHomeScreenState::moveHistory(int delta) {
    if (history_.empty()) return;
    const int target = std::clamp(historyIndex_ + delta, 0, int(history_.size()) - 1);
    if (target == historyIndex_) return;
    historyIndex_ = target;
    repaint();
    focusHistoryCard();
}

void TvHomeScreenState::focusHistoryCard() {
    if (history_.empty()) return;
    tv::runAfterNextFrame(view_, this, [this] {
        if (!mounted()) return;
        emit ensureVisibleRequested(QStringLiteral("tvHomeHistorySection"), kSectionAlignment, 220);
        if (requestFocus(QStringLiteral("tvHomeRecentCarousel"))) return;
        historyFocusTimer_.start(90ms, [this] {
            if (mounted()) requestFocus(QStringLiteral("tvHomeRecentCarousel"));
        });
    });
}

bool TvHomeScreenState::onHistoryKey(int key) {
    if (history_.empty()) return false;
    const int count = int(history_.size());
    switch (key) {
    case Qt::Key_Right:
        if (historyIndex_ < count - 1) moveHistory(1);
        return true;
    case Qt::Key_Left:
        // Consumed on the first card too: focus never leaves the row to the left.
        if (historyIndex_ > 0) moveHistory(-1);
        return true;
    case Qt::Key_Down: focusRowButton(QStringLiteral("tvHomeCatalog")); return true;
    case Qt::Key_Up: focusSearchBar(); return true;
    default: return false;
    }
}

Task<void> TvHomeScreenState::openHistoryEntry(RecentlyViewedEntry entry) {
    QPointer<TvHomeScreenState> self(this);
    std::optional<AnimeDetails> record = entry.cachedAnime();
    if (!record) {
        try {
            const auto fetch = services_.fetchAnime;
            record = co_await fetch(entry.postId);
        } catch (...) {
            record.reset();  // nothing opens and nothing is said
        }
        if (!self || !self->mounted()) co_return;
    }
    if (!record || record->episodes().isEmpty()) co_return;
    const int episode = episodeIndexForEntry(*record, entry);
    std::optional<qint64> start;
    try {
        const auto resume = self->services_.resumePosition;
        start = co_await resume(*record, entry);
    } catch (...) {
        start.reset();
    }
    if (!self || !self->mounted()) co_return;
    TitleRouteArgs route;
    route.anime = *record;
    route.initialTab = 1;
    route.initialEpisodeIndex = episode;
    if (start && *start >= 1) route.startPositionSeconds = *start;
    route.startWatching = true;
    const auto open = self->services_.openTitle;
    co_await open(self->view_, std::move(route));
    if (!self || !self->mounted()) co_return;
    co_await async::ignoringFailure(self->reloadRecentlyViewed());
    if (self) self->requestFocusAfterFrame(QStringLiteral("tvHomeRecentCarousel"));
}

void TvHomeScreenState::historyCardFocused() {
    ensureVisibleSoon(QStringLiteral("tvHomeHistorySection"), kSectionAlignment, 220);
}

void TvHomeScreenState::openHistoryCard() {
    if (historyIndex_ < 0 || historyIndex_ >= int(history_.size())) return;
    const RecentlyViewedEntry entry = history_[size_t(historyIndex_)];
    if (entry.postId < 1) return;
    launch([self = QPointer(this), entry]() -> Task<void> {
        if (self) co_await self->openHistoryEntry(entry);
    });
}

}  // namespace quorvinel
