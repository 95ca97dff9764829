#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// "getUserTournamentActivity" by "target_user_id", paged by "offset" and
// "limit" (20 at most): user 1 (demo) voted in 23 tournaments (the demo
// tournaments 9001 and 9002 first, one "worst", one "custom" with labels in
// three languages, voted cards with posters under /uploads/fotos/), user 101
// in 3, everybody else in none. User 102's server never advances: every page
// repeats the same two tournaments, "has_more" set and the same
// "next_offset". The usual fault switches pass to the service.
class TournamentActivityStandIn {
public:
    TournamentActivityStandIn();
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches) const;

private:
    std::vector<Json> demo_;
};

}  // namespace standin
