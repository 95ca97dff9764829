#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace standin {

// "markAppNotificationRead" confirms the ids it was sent ("notice_id" and the
// JSON text "notice_ids"); with the switch "partial" only the first. None for
// other methods, and under other switches (which then apply as usual).
// "getAppNotifications" with the switch "notice_targets" gives one notice
// of each material kind the notice dialog opens (a user post, a profile, a
// group chat, the feed) in place of its fixture.
std::optional<Json> noticeReplyFor(const Json& request, const QSet<QString>& switches);

// What a person answered within one run, per account: notices marked read
// leave the unread reads, and a friend request accepted, refused or
// withdrawn leaves the request lists, its notice and the peer's state.
class NoticeStandIn {
public:
    // The reply to markAppNotificationRead (as noticeReplyFor), its ids kept.
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);
    // Notes an answer to a friend request after its fixture replied.
    void noteAnswered(const Json& request, const Json& reply);
    // Takes what was answered out of a read's fixture reply.
    void applyTo(const Json& request, Json& reply) const;

private:
    using Key = std::pair<std::string, long long>;  // the account, then the id
    std::set<Key> read_;
    std::set<Key> answeredRequests_;
    std::map<Key, std::string> peerStatus_;  // by peer id: "friends" or "none"
};

}  // namespace standin
