// The tournaments screen's round match section, rounds navigator and final
// standings: built from the loaded details and the shown counts it keeps.

#include "tournaments_screen_state.h"

#include "core/texts/translate.h"

namespace quorvinel {

TournamentRoundMatches TournamentsScreenState::_buildRoundMatches(const TournamentDetails& details) const {
    const qint64 round = _displayedRound(details);
    const auto it = roundMatchesShown_.constFind(round);
    return tournamentRoundMatches(details, round,
                                  it == roundMatchesShown_.cend() ? std::nullopt : std::optional<int>(*it));
}

TournamentRoundSelector TournamentsScreenState::_buildRoundSelector(const TournamentDetails& details) const {
    return tournamentRoundSelector(details, _displayedRound(details));
}

QVariantMap TournamentsScreenState::roundMatchesForQml() const {
    return details_ ? tournamentRoundMatchesVariant(_buildRoundMatches(*details_)) : QVariantMap{};
}

QVariantMap TournamentsScreenState::roundSelectorForQml() const {
    return details_ ? tournamentRoundSelectorVariant(_buildRoundSelector(*details_)) : QVariantMap{};
}

TournamentStatsHeader TournamentsScreenState::_buildStatsHeader(const TournamentDetails& details) const {
    return tournamentStatsHeader(details, _serverNow(details.serverTime), isTournamentAdmin(), appLanguage());
}

QVariantMap TournamentsScreenState::statsHeaderForQml() const {
    return details_ ? tournamentStatsHeaderVariant(_buildStatsHeader(*details_)) : QVariantMap{};
}

QString TournamentsScreenState::statsCountdownForQml() const {
    if (!details_) return {};
    const TournamentStatsHeader h = _buildStatsHeader(*details_);
    return h.secondary ? h.secondary->value : QString();
}

void TournamentsScreenState::showMoreRoundMatches() {
    if (!details_) return;
    const TournamentRoundMatches section = _buildRoundMatches(*details_);
    if (section.shown >= section.pairs) return;
    roundMatchesShown_[section.round] = tournamentRoundMatchesAfterMore(section.pairs, section.shown);
    rebuild();
}

TournamentFinalPlaces TournamentsScreenState::_buildFinalPlaces(const TournamentDetails& details) const {
    const auto it = finalPlacesShown_.constFind(details.tournament.id);
    return tournamentFinalPlaces(details.standings,
                                 it == finalPlacesShown_.cend() ? std::nullopt : std::optional<int>(*it));
}

QVariantMap TournamentsScreenState::finalPlacesForQml() const {
    if (!details_) return {};
    return tournamentFinalPlacesVariant(details_->tournament.id, _buildFinalPlaces(*details_));
}

void TournamentsScreenState::_showMoreFinalPlaces() {
    if (!details_) return;
    const TournamentFinalPlaces places = _buildFinalPlaces(*details_);
    if (places.hidden <= 0) return;
    finalPlacesShown_[details_->tournament.id] = tournamentFinalPlacesAfterMore(places);
    rebuild();
}

}  // namespace quorvinel
