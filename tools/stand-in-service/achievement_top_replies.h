#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// The achievements leaderboard, "getAchievementTopUsers", over a ladder of
// 500 users ranked by achievement points: the fixture's named users 101–120
// lead, "newnick" (user 2) is 12th, "demo" (user 1) 57th, the rest are
// numbered players. Scope "top50" answers the best 50 with the focused user
// ("focus_user_id") as "focused_user"; scope "all" up to "limit" rows (500 at
// most). Rows carry a current and next rank, the points still missing and the
// progress percent; the top rank has no next rank. Switches: "list-result"
// (the rows as a list "result"), "empty" (no rows), "items-text" ("items" is
// a text), "ok" (the status so written); the usual ones pass to the service.
class AchievementTopStandIn {
public:
    AchievementTopStandIn();
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches) const;

    static constexpr int kLadderSize = 500;

private:
    Json rowAt(int index) const;

    std::vector<Json> users_;  // in ladder order
};

}  // namespace standin
