#pragma once

#include "fixture_replies.h"

#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standin {

// The group chats, held in memory: chats with members and their roles (2
// creator, 1 moderator, 0 member), blocks, pins, messages with ids rising
// across the service, reactions, edits, deletions, each member's read
// position and the client nonces seen. Seeded with chat 40 "Клуб любителей
// меха" (demo2 creator, newnick moderator titled "Знаток меха", demo
// member) holding 40 messages
// of the other two, all unread for demo, one pinned (among them, 34 to 38:
// a system message "demo2 added demo", a reply, a forward, a photo and a
// recommendation of title 1001); and the evening chat 41
// "Вечерний чатик" (special type "evening", with the site administrator
// "admin" among its members) whose session key rotates when a call carries
// the switch "rotate-session"; and the other chats of the list, 42 to 44,
// with members only.
// Every group chat method of the client is answered from that state;
// "deleted_ids" of getGroupChatMessagesAfter lists the "known_ids" that are
// deleted or not in the chat. Every call names an account by "user_id" and
// its session as "user_hash". None for other methods and under any other
// fault switch.
class GroupChatStandIn {
public:
    using Clock = std::function<long long()>;

    GroupChatStandIn();
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void reset();

    // `chatSwitches` are those of the pseudo-method "chat<id>" of the chat
    // the request names: "closed" (every call fails with "Вечерний чат
    // сейчас закрыт"), "no-access" (with "Нет доступа к беседе"),
    // "rotate-session" (a new evening key at every call), "pins-without-key"
    // (the pins reply carries no session key); "503" and "slow" (pages 3 s
    // late) are answered by the service.
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches,
                                 const QSet<QString>& chatSwitches = {});
    // Another member writes into a chat, as a second client would.
    long long postAs(long long chat, long long user, const std::string& text);

    struct Message {
        long long id = 0;
        long long chat = 0;
        long long user = 0;
        std::string text;
        long long date = 0;
        long long editedAt = 0;
        long long deletedAt = 0;
        long long replyTo = 0;
        std::map<long long, std::string> reactions;  // user → key
        std::string nonce;
        bool system = false;
        long long forwardChat = 0;
        long long forwardMsg = 0;  // for a system message: the action code
        long long forwardUser = 0;
    };
    struct Chat {
        long long id = 0;
        std::string title;
        std::string specialType;
        std::string sessionKey;
        std::string avatar;
        long long creator = 0;
        std::map<long long, int> roles;            // member → role
        std::map<long long, std::string> titles;   // member → custom title
        std::map<long long, long long> readUpTo;   // member → message id
        std::map<long long, long long> blockedUntil;  // user → unix seconds, 0 permanent
        std::map<long long, long long> blockedBy;     // user → who blocked
        std::map<long long, std::string> blockReasons;
        std::string avatarBytes;  // an uploaded picture, served at `avatar`
        std::string avatarType;   // "jpg", "png" or "webp"
        bool created = false;     // made in this run by "createGroupChat"
        std::set<long long> pins;
        std::set<long long> pushMuted;  // members who switched its pushes off
        int retentionMonths = 0;
        long long onlineCount = 0;
        bool closed = false;
        bool deleted = false;
        std::vector<Json> audit;
    };
    const std::vector<Message>& messages() const { return messages_; }
    // Every accepted "reportGroupChat": the chat, who, the reason and the
    // message when one was sent.
    struct Report {
        long long chat = 0;
        long long user = 0;
        std::string reason;
        std::optional<std::string> message;
    };
    const std::vector<Report>& reports() const { return reports_; }
    const Chat* chat(long long id) const;
    // The chats made in this run that `user` is in, as list rows, newest
    // first (group_chat_create_replies.cpp).
    std::vector<Json> createdChatRows(long long user) const;
    long long createdCountOf(long long user) const;
    // The list's rows of the chats held here, as they stand now: title,
    // creator, members, `user`'s role and block, the last message, its time
    // and `user`'s unread. A chat holding no messages (the
    // evening chat between sessions) keeps its row; the rows of chats
    // deleted or left go.
    void refreshListedRows(Json& items, long long user) const;
    // An uploaded chat picture by its path "/uploads/chats/chat_<id>.<type>":
    // the bytes and the type.
    std::optional<std::pair<std::string, std::string>> chatAvatar(const std::string& path) const;

private:
    long long now() const;
    Chat* findChat(long long id);
    Json messageJson(const Message& m, long long caller) const;
    Json chatJson(const Chat& c, long long caller) const;
    Json pageReply(const Chat& c, long long caller, const std::vector<const Message*>& items, bool hasMore,
                   Json deleted) const;
    std::vector<const Message*> messagesOf(long long chat) const;
    Message* findMessage(long long chat, long long id);
    Json chatMethod(const std::string& method, const Json& request, long long user, Chat& c);
    // "createGroupChat": the caller is its creator; the reserved names and
    // names outside the class are refused.
    Json createChat(const Json& request, long long user);
    // Keeps a picture sent as "avatar_base64" and "avatar_filename".
    std::string storeChatAvatar(Chat& c, const Json& request, std::string& error);
    // The chats the list names beyond 40 and 41 (42 to 44), with their
    // members and the messages the list's last texts and unread counts tell
    // of (group_chat_create_replies.cpp).
    void seedListedChats();
    // The id a new message in `chat` takes: the service's next one, above
    // every id the chat holds (the listed chats' seeded ones stand apart).
    long long newMessageId(long long chat) const;
    // Who a user is, for the members, audit and blocked replies.
    Json memberJson(const Chat& c, long long id) const;

    // Photos, temporary evening photos and recommendations
    // (group_chat_photo_replies.cpp). getEveningChatMedia switches:
    // "bad-size" (the size one above the bytes), "bad-mime" ("text/plain"),
    // "gone" (fails with "Фото удалено"); a photo expires an hour after it
    // was sent.
    struct EveningPhoto {
        long long chat = 0;
        std::string sessionKey;  // 24 hex digits
        std::string mime;
        std::string bytes;
        long long expiresAt = 0;
    };
    // The attachment block of the request's photos ("" without any), or the
    // refusal in `error`.
    std::string photoBlock(const Chat& c, const Json& request, long long messageId, std::string& error);
    std::optional<Json> photoOrRecommendationReply(const std::string& method, const Json& request, long long user,
                                                   const QSet<QString>& switches);
    std::map<std::string, EveningPhoto> eveningPhotos_;  // by media id
    std::map<long long, int> recommendationsUsed_;       // user → this week

    Clock clock_;
    std::vector<Message> messages_;
    std::map<long long, Chat> chats_;
    std::vector<Report> reports_;
    long long seededAt_ = 0;  // unix seconds of the last reset
    long long nextMessageId_ = 1;
    long long nextChatId_ = 100;
    int sessionCounter_ = 1;
    bool pinsWithoutKey_ = false;  // for the call being answered
};

}  // namespace standin
