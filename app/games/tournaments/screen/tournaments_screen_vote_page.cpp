#include "tournaments_screen_state.h"

#include "tournament_card.h"

#include "core/texts/translate.h"

namespace quorvinel {

TournamentVotePageInputs TournamentsScreenState::votePageInputs() const {
    TournamentVotePageInputs in;
    if (!details_) return in;
    in.ordered = _orderedPairs(*details_);
    in.open = openTournamentPairs(in.ordered, book_);
    in.pairIndex = pairIndex_;
    in.pendingVoteMatchId = pendingVoteMatchId_.value_or(0);
    in.pendingVoteEntryId = pendingVoteEntryId_.value_or(0);
    in.pendingSkipMatchId = pendingSkipMatchId_.value_or(0);
    in.screenBusy = isBusy_;
    in.tournamentStatus = details_->tournament.status;
    in.mode = details_->tournament.mode;
    in.currentRound = details_->tournament.currentRound;
    return in;
}

QVariantMap TournamentsScreenState::votePage() const {
    const TournamentVotePageInputs in = votePageInputs();
    return tournamentVotePageVariant(tournamentVotePage(in), in);
}

void TournamentsScreenState::voteFor(qint64 matchId, qint64 entryId) {
    if (!details_) return;
    for (const TournamentMatch& pair : _openPairs(*details_)) {
        if (pair.id != matchId) continue;
        if (entryId == pair.entryAId || entryId == pair.entryBId) (void)_vote(pair, entryId);
        return;
    }
}

}  // namespace quorvinel

// --- the frame and the rail ---

namespace quorvinel {

QVariantList TournamentsScreenState::railCards() const {
    QVariantList out;
    if (!listPage_) return out;
    const QString language = appLanguage();
    for (const Tournament& t : listPage_->tournaments) out.append(tournamentCardModel(t, language));
    return out;
}

int TournamentsScreenState::headerRound() const {
    if (!details_) return 0;
    if (details_->selectedRoundNo >= 1) return int(details_->selectedRoundNo);
    if (selectedRound_ && *selectedRound_ >= 1) return int(*selectedRound_);
    return int(details_->tournament.currentRound);
}

}  // namespace quorvinel
