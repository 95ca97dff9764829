// The title page's ways to its comments: the scroll to the inline block and
// the comments sheet of a phone held in landscape.

#include "core/texts/translate.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_phone_layout.h"

#include <QPointer>

namespace quorvinel {

void AnimeDetailsPageState::scrollToComments() {
    if (offlineMode_ || reachability_ == std::optional<bool>(false)) {
        toast(translateText(QStringLiteral("Комментарии сейчас недоступны")));
        return;
    }
    if (scrollingToComments_) return;
    scrollingToComments_ = true;
    commentsScrollRunning_ = false;
    QPointer<AnimeDetailsPageState> self(this);
    // The view starts the scroll here when the inline block is built.
    emit commentsScrollRequested();
    if (!self) return;
    if (!view_) {
        scrollingToComments_ = false;
        commentsScrollRunning_ = false;
        return;
    }
    ++commentRequestCount_;
    // Without a running scroll there is nothing to wait for.
    if (!commentsScrollRunning_) scrollingToComments_ = false;
    rebuild();
}

void AnimeDetailsPageState::commentsScrollFinished() {
    commentsScrollRunning_ = false;
    if (!scrollingToComments_) return;
    scrollingToComments_ = false;
    rebuild();
}

bool AnimeDetailsPageState::openCommentsSheet(bool phoneLandscapeLayout, bool topRoute) {
    const bool shown = view_ && view_->isVisible();
    if (!commentsSheetMayOpen(shown, phoneLandscapeLayout, topRoute)) return false;
    emit commentsSheetRequested();
    return true;
}

QString AnimeDetailsPageState::commentsSheetTitle() const {
    return quorvinel::commentsSheetTitle(currentAnime().comments());
}

QVariant AnimeDetailsPageState::headerRating() const {
    const std::optional<double> value =
        ratingState_ ? headerRatingValue(ratingState_->totalRate, ratingState_->totalVotes, currentAnime().rating())
                     : currentAnime().rating();
    return value ? QVariant(*value) : QVariant();
}

// "cards" once the load gave cards, "empty" once it gave none or failed.
QString AnimeDetailsPageState::tournamentCardsLoad() const {
    if (tournamentCards_ && !tournamentCards_->cards.isEmpty()) return QStringLiteral("cards");
    if (tournamentCardsFailed_ || tournamentCards_ || (tournamentCardsFuture_ && tournamentCardsFuture_->isReady()))
        return QStringLiteral("empty");
    return QStringLiteral("pending");
}

void AnimeDetailsPageState::watchTournamentCardsLoad() {
    if (!tournamentCardsFuture_) return;
    tournamentCardsFailed_ = false;
    // The views read the record once the load ends; a load replaced meanwhile is dropped.
    static_cast<void>([](QPointer<AnimeDetailsPageState> self, Task<TitleTournamentCards> load, qint64 id,
                         int request) -> Task<void> {
        std::optional<TitleTournamentCards> record;
        try {
            record = co_await load;
        } catch (...) {
        }
        if (!self || self->tournamentCardsAnimeId_ != id || self->tournamentCardRequests_ != request) co_return;
        self->loadedCardsId_ = id;
        if (record) self->tournamentCards_ = std::make_shared<const TitleTournamentCards>(std::move(*record));
        else self->tournamentCards_.reset();
        self->tournamentCardsFailed_ = !record;
        self->publishShownValues();
        emit self->changed();
    }(this, *tournamentCardsFuture_, tournamentCardsAnimeId_, tournamentCardRequests_));
}

}  // namespace quorvinel
