// The tournaments screen's side of the landing page: the featured
// tournament's notification state, loaded once per build in which it is due,
// and the smaller cards' notification actions by tournament id.

#include "games/tournaments/screen/director_rankings_state.h"
#include "games/tournaments/screen/tournament_landing.h"
#include "games/tournaments/screen/tournament_screen_rules.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include <QPointer>
#include <QTimer>

namespace quorvinel {

bool TournamentsScreenState::_isActiveOrPaused(const Tournament& t) { return isTournamentActiveOrPaused(t); }

std::optional<Tournament> TournamentsScreenState::_featuredTournament() const {
    if (!listPage_ || listPage_->tournaments.isEmpty()) return std::nullopt;
    return pickFeaturedTournament(listPage_->tournaments);
}

std::optional<Tournament> TournamentsScreenState::listedTournament(qint64 id) const {
    if (!listPage_) return std::nullopt;
    for (const Tournament& t : listPage_->tournaments)
        if (t.id == id) return t;
    return std::nullopt;
}

bool TournamentsScreenState::_featuredSubscriptionDue() const {
    const std::optional<Tournament> featured = _featuredTournament();
    if (!featured || currentUserId() <= 0 || !_isActiveOrPaused(*featured)) return false;
    return !subscriptionsLoaded_.contains(featured->id) && !subscriptionsInFlight_.contains(featured->id);
}

void TournamentsScreenState::loadFeaturedSubscription() {
    if (!mounted_ || !_featuredSubscriptionDue()) return;
    (void)_loadSubscription(*_featuredTournament());
}

void TournamentsScreenState::ensureSubscription(qint64 id) {
    if (const std::optional<Tournament> t = listedTournament(id)) (void)_loadSubscription(*t);
}

void TournamentsScreenState::toggleSubscription(qint64 id) {
    if (const std::optional<Tournament> t = listedTournament(id)) (void)_toggleRoundNotifications(*t);
}

Task<DirectorRatingPage> TournamentsScreenState::loadDirectorRatings(qint64 limit, qint64 offset,
                                                                    std::optional<qint64> year) {
    return api_->fetchDirectorRatings(year, offset, limit);
}

void TournamentsScreenState::handDirectorLoaders(QObject* page) {
    auto* rankings = qobject_cast<DirectorRankingsScreenState*>(page);
    if (!rankings) return;
    QPointer<TournamentsScreenState> self(this);
    const std::shared_ptr<TournamentApi> server = api_;
    rankings->setLoaders(
        [self, server](qint64 limit, qint64 offset, std::optional<qint64> year) {
            // The screen may go before the page: its server stays reachable.
            return self ? self->loadDirectorRatings(limit, offset, year) : server->fetchDirectorRatings(year, offset, limit);
        },
        [server](QString key, QString mode, std::optional<qint64> year, qint64 offset, qint64 limit) {
            return server->fetchDirectorResults(key, mode, year, offset, limit);
        });
}

}  // namespace quorvinel
