#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// The tournament discussion of the stand-in, kept in memory for a run:
// "addAnimeTournamentComment" stores a comment or reply (for a signed-in
// "user_id") and answers the tournament's details with it and its
// "comment_write"; "getAnimeTournament" and the thread pages of
// "getAnimeTournamentCommentsPage" show the stored ones beside the
// fixtures'. Top-level older pages come from the fixture as they are.
// Under any fault switch the service's own handling answers.
class TournamentCommentsStandIn {
public:
    explicit TournamentCommentsStandIn(const FixtureReplies& fixtures) : fixtures_(fixtures) {}

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

private:
    Json withStored(Json reply) const;
    Json threadPage(const Json& request) const;
    Json add(const Json& request);
    // A known comment's author and thread root, from the stored comments,
    // the tournament's details and its thread pages.
    std::optional<Json> findComment(const std::string& tournamentId, long long id) const;

    const FixtureReplies& fixtures_;
    std::vector<Json> stored_;
    long long nextId_ = 7100;
};

}  // namespace standin
