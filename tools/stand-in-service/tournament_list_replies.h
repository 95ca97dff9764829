#pragma once

#include "fixture_replies.h"

#include <QSet>

#include <optional>

namespace standin {

// "getAnimeTournaments" over the tournaments of getAnimeTournaments.json and
// tournaments/landing.json, filtered as the server does: "status" "active"
// (active and paused), "finished" or "all"; "entity_type" when given; "year"
// within a tournament's years. The reply keeps the fixture's other keys.
// "getAnimeTournamentDirector" answers only the results of the asked "mode".
// Under any fault switch the service's own handling answers.
std::optional<Json> tournamentListReplyFor(const Json& request, const QSet<QString>& switches,
                                           const QString& fixturesFolder);

}  // namespace standin
