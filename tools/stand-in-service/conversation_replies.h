#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace standin {

// The conversation lists in pages and the requests on one personal dialog,
// with the state they change:
// - "getPmDialogs" / "getGroupChats" with a "sort_mode" answer the page
//   "start"/"limit" of the 30 dialogs ("dialogs" in getPmDialogs.json) or
//   the 5 chats ("chats" in getGroupChats.json, with its counters); without
//   one the files' own replies answer (the unread polling's sequence).
// - "setPmUserBlock" / "removePmUserBlock" change who blocked whom (initially
//   "blocked" in getPmBlockState.json: pairs of blocker and blocked), and
//   "getPmBlockState" reads it; "clearPmDialog" empties the dialog's last
//   text and unread count for its user; "setPmPushMute" records "muted".
// - "getFriendSettings" answers the user's stored friend settings (at first
//   the record of getFriendSettings.json), "setFriendSettings" stores the
//   eight keys it was sent and answers the stored record.
// A peer id that is not a positive number is refused. None for other
// methods and under any fault switch (which then apply as usual).
class ConversationStandIn {
public:
    explicit ConversationStandIn(QString fixturesFolder);

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

    bool isPushMuted(long long userId, long long peerId) const { return pushMuted_.count({userId, peerId}) > 0; }
    // Who blocked whom (blocker, blocked), with the block's time in seconds
    // (the seeded blocks: 1760000000).
    std::map<std::pair<long long, long long>, long long> blocks();

private:
    Json friendsPage(const Json& request) const;
    Json page(const Json& request, const char* file, const char* key) const;
    Json blockState(long long userId, long long peerId) const;
    void loadBlocks();
    Json friendSettings(const Json& request);

    QString folder_;
    bool blocksLoaded_ = false;
    std::set<std::pair<long long, long long>> blocked_;  // (blocker, blocked)
    std::map<std::pair<long long, long long>, long long> blockedAt_;
    std::set<std::pair<long long, long long>> cleared_;  // (user, peer)
    std::set<std::pair<long long, long long>> pushMuted_;
    std::map<long long, Json> friendSettings_;  // by user id
};

}  // namespace standin
