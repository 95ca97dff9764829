#pragma once

#include "fixture_replies.h"

#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// The personal conversations, held in memory: messages with ids rising
// across the service, sender, recipient, text, date, read mark, reactions,
// deleted flag and client nonce, and the typing state of each user towards
// a peer (6 s after it is set). Seeded with one conversation of 30 messages
// between "demo" (1) and "newnick" (2), the last 25 sent by newnick and
// unread; its newest five carry a forward, a reply quote, a watch room
// invitation, an image and a recommendation. The other peers of the demo
// dialogs list (getPmDialogs.json "dialogs") are known too: a conversation
// with one of them starts, when first asked for, with that row's last
// message ("last_text", "last_date", from "last_sender_user_id", unread
// while the row has unread). Methods:
// - "getPmThread" (newest first, "before_id", "limit"), "getPmThreadAfter"
//   (the oldest 10 after "after_id"; "deleted_ids" among "known_ids"),
//   "getPmThreadAround" (20 around "message_id", oldest first): replies with
//   "items", "has_more", "next_after_id", "deleted_ids" and "typing";
//   "mark_read" "1" marks the peer's messages to the caller read.
// - "setPmTyping" ("typing" "1"/"0") with "server_time" and "expires_at".
// - "sendPm" ("to_user_id", "text", "client_nonce", the attachment fields):
//   a repeated nonce of one sender returns the stored message; attachments
//   are echoed as the attachment block ahead of the text. Under the
//   "ambiguous" switch the message is stored and the connection dropped.
// - "editPmMessage" ("message_id", "text"): own messages only; the text gets
//   the edit marker.
// - "sendAnimeRecommendation" ("target_type" "pm", "target_id",
//   "post_ids_json" of 1 to 5 demo titles, "client_nonce"): a card of them.
// - "deletePmMessage" ("message_id", "delete_for_all"): for the caller only
//   the message is hidden from the caller; for all (own messages only) it is
//   gone for both, so it shows in the peer's "deleted_ids".
// - "setPmMessageReaction" ("peer_id", "message_id", "reaction"; "" takes
//   it back): one reaction per user; "reactions" counts them and
//   "my_reaction" is the caller's.
// - "searchPmMessages" ("peer_id", "query", "limit"): the conversation's
//   messages holding the query in any letter case, newest first, as "id",
//   "user_name" and "text".
// - "reportPmUser" ("peer_id", "reason" one of the eight keys, "message"
//   when given): recorded in reports().
// Every call names an account by "user_id" and its session as "user_hash".
// None for other methods and under any fault switch.
class PmThreadStandIn {
public:
    // Seconds since the epoch; the system clock unless a test sets one.
    using Clock = std::function<long long()>;

    explicit PmThreadStandIn(QString fixturesFolder = {});
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Back to the seeded conversation.
    void reset();

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

    struct Message {
        long long id = 0;
        long long sender = 0;
        long long recipient = 0;
        std::string text;
        long long date = 0;
        bool read = false;
        Json reactions = Json::object();
        bool deleted = false;
        std::string nonce;
        std::set<long long> hiddenFor;                // deleted for these users only
        std::map<long long, std::string> reactionBy;  // user → key
    };
    const std::vector<Message>& messages() const { return messages_; }
    // Deletes, for both, the messages between the two users dated before
    // `cutoff` (seconds); how many went.
    long long deleteOlderThan(long long a, long long b, long long cutoff);
    long long nowSeconds() const { return now(); }
    // The complaints received, oldest first: "user_id", "peer_id", "reason"
    // and "message" when one was sent.
    const std::vector<Json>& reports() const { return reports_; }

private:
    long long now() const;
    std::vector<const Message*> conversation(long long user, long long peer) const;
    Json messageJson(const Message& m, long long caller) const;
    Json typingJson(long long user, long long peer) const;
    Json threadReply(long long user, long long peer, const std::vector<const Message*>& items, bool hasMore,
                     Json deleted) const;
    void markRead(long long user, long long peer);
    // The demo dialog row's last message between them, once.
    void seedDemoDialog(long long user, long long peer);

    Clock clock_;
    std::vector<Message> messages_;
    long long nextId_ = 1;
    std::map<std::pair<long long, long long>, long long> typingUntil_;  // (user, peer) → seconds
    std::vector<Json> reports_;
    std::map<long long, Json> demoDialogs_;  // peer → its row
    std::set<std::pair<long long, long long>> seededDemoDialogs_;  // (user, peer)
};

// The recommendation block of a request's "post_ids_json" (1 to 5 demo
// titles 1001..1048), "" for anything else.
std::string recommendationBlock(const Json& request);

}  // namespace standin
