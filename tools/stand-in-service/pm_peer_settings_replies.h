#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace standin {

class ConversationStandIn;
class PmThreadStandIn;

// What one user sets about a personal dialog beyond its messages:
// - "getPmMessageRetention" / "setPmMessageRetention" ("peer_id",
//   "message_retention_months" 0, 1, 3 or 6): one setting per pair of users;
//   a set deletes the pair's messages older than that many 30-day months and
//   answers "deleted_messages".
// - "getPmBlockedUsers": the users the caller blocked (the block pairs of
//   ConversationStandIn) as "items" of "user_id", "name", "avatar",
//   "user_group" and "created_at", newest first.
// - "sendPm" (and a recommendation into a dialog) is refused with a message
//   while either side blocks the other; otherwise left to the threads.
// None for other methods and under any fault switch.
class PmPeerSettingsStandIn {
public:
    PmPeerSettingsStandIn(QString fixturesFolder, ConversationStandIn& conversations, PmThreadStandIn& threads);

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

private:
    Json blockedUsers(long long userId);

    QString folder_;
    ConversationStandIn& conversations_;
    PmThreadStandIn& threads_;
    std::map<std::pair<long long, long long>, long long> retention_;  // (lower id, higher id) → months
};

}  // namespace standin
