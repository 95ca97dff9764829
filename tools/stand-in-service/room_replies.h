#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standin {

// The watch rooms of the stand-in, kept in memory with their state and
// computed on every call: "getWatchRooms", "createWatchRoom",
// "joinWatchRoom", "leaveWatchRoom", "getWatchRoomState",
// "controlWatchRoom", "moderateWatchRoom", "inviteWatchRoom",
// "sendWatchRoomMessage", "getWatchRoomVoiceOptions" and
// "reportWatchRoomAdHold".
//
// A room holds the leader's playback as it stood at "updated_at_ms" (the
// server's clock at every change, when "version" also rises), its members
// with their roles, its chat (ids rising across the service), its ad hold
// and its close time. Only the leader's control and ad-hold calls change
// playback. Every call names one of the stand-in's accounts by "user_id"
// and "user_hash"; every reply carries "server_time_ms". The rooms start
// from fixtures/watch_rooms/rooms.json, whose "public_page_overlap_from"
// makes public pages from that start on begin one room early.
class WatchRoomStandIn {
public:
    // Milliseconds since the epoch; the system clock unless a test sets one.
    using Clock = std::function<qint64()>;

    explicit WatchRoomStandIn(QString fixturesFolder);

    void setClock(Clock clock);
    // Back to the rooms of the fixture.
    void reset();

    // The reply to a room method; none for other methods, and under the
    // switches that fail a call before it reaches the rooms ("error",
    // "error-silent", "non-json", "auth-rejected", "no-rest"). The switches
    // "ok" (status "ok"), "wrong-result" (a text "result") and "room-list"
    // ("room" sent as a list) bend a reply after the call took effect;
    // "provisional" makes the voice options one placeholder.
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);

    static bool isRoomMethod(const std::string& method);

    // Scripted on the stand-in's clock: from `atMs` on, the room is closed,
    // or the user is removed from it, as if its leader had done so; applied
    // to the first call at or after that moment.
    void scheduleClose(const std::string& roomId, qint64 atMs);
    void scheduleKick(const std::string& roomId, qint64 userId, qint64 atMs);

    struct Account {
        qint64 id;
        std::string hash;
        std::string name;
        int group;
    };
    // The accounts that take part in rooms: "demo" (1), "newnick" (2),
    // "demo2" (3). Every account that signs in is served (the administrator
    // sees the rooms and is a member of none).
    static const std::vector<Account>& accounts();
    // People who are only ever seen inside a room (members of "713"): they
    // sign in nowhere and take part in no chat, list or wheel.
    static const std::vector<Account>& roomOnlyMembers();
    // The accounts that can sign in: the demo ones and the administrator
    // "admin" (user 4, group 1), who takes part in no room or list and
    // only in the evening group chat.
    static const std::vector<Account>& signInAccounts();
    // The decoration keys a user wears wherever the stand-in describes them:
    // "newnick" (2) has a frame and an avatar decoration switched on, so
    // every place that draws a member shows a decorated one. Empty for others.
    static Json decorationsOf(qint64 userId);

private:
    struct Member {
        qint64 userId = 0;
        bool moderator = false;
        bool muted = false;
    };
    struct Message {
        qint64 id = 0;
        qint64 userId = 0;
        std::string text;
        qint64 createdAtMs = 0;
        bool system = false;
    };
    struct Room {
        std::string id;
        qint64 postId = 0;
        std::string title, animeTitle, poster;
        qint64 creatorId = 0;
        std::string playerType = "internal", visibility = "public";
        qint64 episodeIndex = 0;
        std::string episodeTitle, episodeUrl, kodikUrl, sourceUrl, qualityLabel, qualityUrl;
        std::string voiceTranslationId, voiceTranslationTitle;
        bool autoNextEnabled = true;
        std::string lastAction;
        double position = 0, duration = 0, speed = 1;
        bool playing = false;
        qint64 version = 1;
        qint64 createdAtMs = 0, updatedAtMs = 0;
        std::optional<qint64> closedAtMs;
        qint64 leaderId = 0;
        std::vector<Member> members;  // in joining order
        std::set<qint64> invited, kicked;
        std::vector<Message> messages;
        bool adHold = false, adHoldResumePlaying = false;
    };

    struct ScriptedChange {
        std::string roomId;
        qint64 userId = 0;  // 0: the close
        qint64 atMs = 0;
    };

    qint64 now() const;
    void applyScriptedChanges();
    Json answer(const std::string& method, const Json& request, const Account& user, bool roomAsList);

    Json listRooms(const Json& request, const Account& user);
    Json createRoom(const Json& request, const Account& user, bool roomAsList);
    Json joinRoom(Room& room, const Account& user, bool roomAsList);
    Json leaveRoom(Room& room, const Account& user);
    Json controlRoom(Room& room, const Json& request, const Account& user, bool roomAsList);
    Json moderateRoom(Room& room, const Json& request, const Account& user, bool roomAsList);
    Json inviteToRoom(Room& room, const Json& request, const Account& user);
    Json sendMessage(Room& room, const Json& request, const Account& user);
    Json voiceOptions(const Room& room, const Json& request, const Account& user);
    Json adHold(Room& room, const Json& request, const Account& user, bool roomAsList);

    Room* findRoom(const std::string& id);
    // Moves the position to where the leader's playback stands now, and
    // "updated_at_ms" with it.
    void settle(Room& room) const;
    // One change: the position settled, "updated_at_ms" stamped, the version up.
    void touch(Room& room, const std::string& action = {});
    void applyPlayback(Room& room, const Json& request) const;
    void say(Room& room, qint64 userId, std::string text, bool system);
    bool mayView(const Room& room, qint64 userId) const;

    Json roomJson(const Room& room, qint64 viewerId) const;
    Json memberJson(const Room& room, const Member& member, qint64 viewerId) const;
    Json messageJson(const Room& room, const Message& message) const;
    Json snapshot(const Room& room, qint64 viewerId, qint64 afterMessageId, qint64 messageLimit, bool roomAsList) const;
    Json success(Json result) const;

    QString folder_;
    Clock clock_;
    std::vector<Room> rooms_;
    qint64 nextRoomId_ = 1001;
    // Public pages from this start on overlap the page before by one room (0: never).
    qint64 publicOverlapFrom_ = 0;
    qint64 nextMessageId_ = 1;
    bool provisionalVoiceOptions_ = false;
    // "<user>|<room>|<episode>" already answered: as the real server, the
    // first ask after an episode change gets a placeholder, a later one the list.
    std::set<std::string> voiceOptionsAsked_;  // the switch "provisional" of the current call
    std::vector<ScriptedChange> scripted_;
};

}  // namespace standin
