#include "core/api/http_exchange.h"
#include "core/apiclient/api_client.h"
#include "core/auth/auth_api.h"
#include "core/catalog/anime_lookup.h"
#include "core/errors.h"
#include "room_replies.h"
#include "rooms/watch_room_state_reply.h"
#include "rooms/watch_room_values.h"
#include "stand_in_client_test.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using test::failureMessage;
using test::runTask;

constexpr const char* kLeaderOnly = "Управлять комнатой может только ведущий";

struct RoomUser {
    int id;
    const char* hash;
};
constexpr RoomUser kDemo{1, "stand-in-session-1"};
constexpr RoomUser kNewnick{2, "stand-in-session-2"};
constexpr RoomUser kDemo2{3, "stand-in-session-3"};

qint64 millisOf(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The room methods of the stand-in, driven by signed requests of the real
// client on a fake clock that the rooms share.
class WatchRoomsStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        clock.setNow(std::chrono::system_clock::now());  // signatures carry the time
        service.watchRooms().setClock([] { return millisOf(clock::now()); });
    }

    static Json request(const RoomUser& user, const char* method, Json keys = Json::object()) {
        Json map{{"method", method}, {"user_id", std::to_string(user.id)}, {"user_hash", user.hash}};
        for (auto& [key, value] : keys.items()) map[key] = value;
        return map;
    }
    static Json call(const RoomUser& user, const char* method, Json keys = Json::object()) {
        const Json reply = runTask(ApiClient::request(request(user, method, std::move(keys))));
        EXPECT_EQ(reply.value("status", ""), "success") << method;
        EXPECT_TRUE(watchRoomResultMap(reply).contains("server_time_ms")) << method;
        return reply;
    }
    static QString refusal(const RoomUser& user, const char* method, Json keys = Json::object()) {
        return failureMessage(ApiClient::request(request(user, method, std::move(keys))));
    }
    static WatchRoomStateReply state(const RoomUser& user, const char* method, Json keys) {
        return WatchRoomStateReply::fromResult(watchRoomResultMap(call(user, method, std::move(keys))));
    }
    // A fresh internal-player room of title 9101 led by "demo", joined by "demo2".
    QString openRoom() {
        const WatchRoomStateReply created = state(kDemo, "createWatchRoom",
            {{"post_id", "9101"}, {"anime_title", "Ветер над равниной (ТВ-1)"}, {"player_type", "internal"},
             {"visibility", "public"}, {"episode_index", "0"}, {"episode_url", "https://video.stand-in.invalid/1001/e1.mp4"},
             {"source_url", "https://video.stand-in.invalid/1001/e1.mp4"}, {"quality_label", "Авто"},
             {"auto_next_enabled", "1"}, {"invite_user_ids", "[3,99]"}});
        EXPECT_TRUE(created.room.canControl);
        EXPECT_TRUE(created.room.isOwner);
        const WatchRoomStateReply joined = state(kDemo2, "joinWatchRoom", {{"room_id", created.room.id.toStdString()}});
        EXPECT_EQ(joined.room.membersCount, 2);
        EXPECT_FALSE(joined.room.canControl);
        return created.room.id;
    }
    // Where the follower puts the room's playback at the reply's server time.
    static double followerEstimate(const WatchRoomStateReply& reply) {
        const WatchRoom& room = reply.room;
        if (!room.isPlaying) return room.position;
        const qint64 elapsed = room.updatedAt->msecsTo(*reply.serverTime);
        return room.position + double(elapsed) / 1000 * room.speed;
    }

    test::FakeClock clock;
};

TEST_F(WatchRoomsStandInTest, OnlyTheLeaderMovesTheRoomAndFollowersKeepItsClock) {
    const std::string id = openRoom().toStdString();
    auto control = [&](const RoomUser& user, const char* action, Json keys = Json::object()) {
        keys["room_id"] = id;
        keys["action"] = action;
        return state(user, "controlWatchRoom", std::move(keys));
    };
    auto poll = [&](const RoomUser& user) { return state(user, "getWatchRoomState", {{"room_id", id}, {"after_msg_id", "0"}}); };

    qint64 version = poll(kDemo2).room.version;
    WatchRoomStateReply played = control(kDemo, "play", {{"position", "10.000"}, {"speed", "1.000"}, {"is_playing", "1"}});
    EXPECT_GT(played.room.version, version);
    version = played.room.version;
    EXPECT_EQ(played.room.lastAction, "play");

    // The leader's clock: 10 s plus what has passed since, at the room's speed.
    double leaderClock = 10;
    clock.advance(std::chrono::milliseconds(4250));
    leaderClock += 4.25;
    WatchRoomStateReply followed = poll(kDemo2);
    EXPECT_EQ(followed.room.version, version) << "polling changes nothing";
    EXPECT_NEAR(followerEstimate(followed), leaderClock, 0.002);

    // A speed change keeps the position where it stood.
    EXPECT_EQ(control(kDemo, "speed", {{"speed", "1.500"}}).room.speed, 1.5);
    clock.advance(std::chrono::seconds(2));
    leaderClock += 3;
    followed = poll(kDemo2);
    EXPECT_GT(followed.room.version, version);
    version = followed.room.version;
    EXPECT_NEAR(followerEstimate(followed), leaderClock, 0.002);

    // Nobody else moves it: the follower's play, seek, speed and pause are refused.
    struct Refused {
        const char* action;
        Json keys;
    };
    const Refused refused[] = {
        {"play", {{"position", "500.000"}, {"is_playing", "1"}}},
        {"seek", {{"position", "500.000"}}},
        {"speed", {{"speed", "3.000"}}},
        {"pause", {{"position", "500.000"}, {"is_playing", "0"}}},
    };
    for (const Refused& r : refused) {
        Json keys = r.keys;
        keys["room_id"] = id;
        keys["action"] = r.action;
        EXPECT_EQ(refusal(kDemo2, "controlWatchRoom", keys), kLeaderOnly) << r.action;
    }
    followed = poll(kDemo2);
    EXPECT_EQ(followed.room.version, version);
    EXPECT_DOUBLE_EQ(followed.room.speed, 1.5);
    EXPECT_NEAR(followerEstimate(followed), leaderClock, 0.002);

    const WatchRoomStateReply sought = control(kDemo, "seek", {{"position", "300.500"}});
    EXPECT_GT(sought.room.version, version);
    EXPECT_EQ(sought.room.lastAction, "seek");
    EXPECT_TRUE(sought.room.isPlaying);
    clock.advance(std::chrono::seconds(1));
    EXPECT_NEAR(followerEstimate(poll(kDemo2)), 302.0, 0.002);

    const WatchRoomStateReply paused = control(kDemo, "pause", {{"position", "302.000"}, {"is_playing", "0"}});
    EXPECT_FALSE(paused.room.isPlaying);
    EXPECT_GT(paused.room.version, sought.room.version);
    clock.advance(std::chrono::seconds(30));
    followed = poll(kDemo2);
    EXPECT_DOUBLE_EQ(followerEstimate(followed), 302.0) << "a paused room stands still";
    EXPECT_EQ(followed.room.updatedAt->toMSecsSinceEpoch() + 30'000, followed.serverTime->toMSecsSinceEpoch());

    // Positions and speeds stay inside a day and 0.25..3.
    const WatchRoomStateReply wild = control(kDemo, "seek", {{"position", "1e300"}, {"speed", "40"}});
    EXPECT_DOUBLE_EQ(wild.room.position, 86400);
    EXPECT_DOUBLE_EQ(wild.room.speed, 3);
    EXPECT_EQ(refusal(kDemo, "controlWatchRoom", {{"room_id", id}, {"action", "dance"}}), "Неизвестное действие комнаты");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(WatchRoomsStandInTest, TheChatFiltersByTheLastMessageSeen) {
    const std::string id = openRoom().toStdString();
    const Json sent = call(kDemo, "sendWatchRoomMessage", {{"room_id", id}, {"text", "  Привет  "}});
    const WatchRoomMessage first = WatchRoomMessage::fromJson(watchRoomResultMap(sent)["message"]);
    EXPECT_EQ(first.text, "Привет");
    EXPECT_EQ(first.userName, "demo");
    EXPECT_TRUE(first.isLeader);
    clock.advance(std::chrono::seconds(1));
    call(kDemo2, "sendWatchRoomMessage", {{"room_id", id}, {"text", "Привет, ведущий"}});
    call(kDemo, "sendWatchRoomMessage", {{"room_id", id}, {"text", "Начинаем"}});

    const WatchRoomStateReply all = state(kDemo2, "getWatchRoomState", {{"room_id", id}, {"after_msg_id", "0"}});
    ASSERT_GE(all.messages.size(), 4) << "the room's own notes come first";
    for (qsizetype i = 1; i < all.messages.size(); ++i) EXPECT_GT(all.messages[i].id, all.messages[i - 1].id);

    const WatchRoomStateReply newer = state(kDemo2, "getWatchRoomState",
                                            {{"room_id", id}, {"after_msg_id", std::to_string(first.id)}, {"message_limit", "80"}});
    ASSERT_EQ(newer.messages.size(), 2);
    EXPECT_EQ(newer.messages[0].text, "Привет, ведущий");
    EXPECT_EQ(newer.messages[0].userId, 3);
    EXPECT_EQ(newer.messages[1].text, "Начинаем");
    const WatchRoomStateReply newest =
        state(kDemo2, "getWatchRoomState", {{"room_id", id}, {"after_msg_id", "0"}, {"message_limit", "1"}});
    ASSERT_EQ(newest.messages.size(), 1);
    EXPECT_EQ(newest.messages[0].text, "Начинаем");
    EXPECT_TRUE(state(kDemo2, "getWatchRoomState", {{"room_id", id}, {"after_msg_id", std::to_string(newer.messages[1].id)}})
                    .messages.isEmpty());

    // A muted member reads but does not write; an empty text is no message.
    const WatchRoomStateReply muted =
        state(kDemo, "moderateWatchRoom", {{"room_id", id}, {"action", "mute"}, {"target_user_id", "3"}});
    EXPECT_TRUE(muted.room.members[1].chatMuted);
    EXPECT_FALSE(muted.room.members[1].canWriteChat);
    EXPECT_FALSE(state(kDemo2, "getWatchRoomState", {{"room_id", id}}).room.canChat);
    EXPECT_EQ(refusal(kDemo2, "sendWatchRoomMessage", {{"room_id", id}, {"text", "пусти"}}),
              "Вы не можете писать в чат этой комнаты");
    EXPECT_EQ(refusal(kDemo, "sendWatchRoomMessage", {{"room_id", id}, {"text", "   "}}), "Сообщение пустое");
}

TEST_F(WatchRoomsStandInTest, TheLeadersAdHoldHoldsAndReleasesTheRoom) {
    const std::string id = openRoom().toStdString();
    state(kDemo, "controlWatchRoom", {{"room_id", id}, {"action", "play"}, {"position", "20.000"}, {"is_playing", "1"}});
    const Json holdKeys{{"room_id", id}, {"hold", "1"}, {"position", "42.000"}, {"duration", "1420.000"},
                        {"speed", "1.000"}, {"resume_playing", "1"}};
    EXPECT_EQ(refusal(kDemo2, "reportWatchRoomAdHold", holdKeys), "Рекламную паузу сообщает только ведущий");

    const WatchRoomStateReply held = state(kDemo, "reportWatchRoomAdHold", holdKeys);
    EXPECT_EQ(held.room.lastAction, "ad_hold");
    EXPECT_FALSE(held.room.isPlaying);
    EXPECT_DOUBLE_EQ(held.room.position, 42);
    EXPECT_DOUBLE_EQ(held.room.duration, 1420);
    clock.advance(std::chrono::seconds(15));
    EXPECT_DOUBLE_EQ(followerEstimate(state(kDemo2, "getWatchRoomState", {{"room_id", id}})), 42);

    Json releaseKeys = holdKeys;
    releaseKeys["hold"] = "0";
    const WatchRoomStateReply released = state(kDemo, "reportWatchRoomAdHold", releaseKeys);
    EXPECT_EQ(released.room.lastAction, "ad_release");
    EXPECT_TRUE(released.room.isPlaying) << "the held play state comes back";
    EXPECT_GT(released.room.version, held.room.version);
}

TEST_F(WatchRoomsStandInTest, LeavingLowersTheCountHandsOnTheLeadAndTheLastLeaveCloses) {
    const std::string id = openRoom().toStdString();
    call(kNewnick, "joinWatchRoom", {{"room_id", id}});
    EXPECT_EQ(state(kDemo, "getWatchRoomState", {{"room_id", id}}).room.membersCount, 3);

    const Json left = call(kDemo, "leaveWatchRoom", {{"room_id", id}});
    EXPECT_EQ(left["result"]["left"], true);
    WatchRoomStateReply after = state(kDemo2, "getWatchRoomState", {{"room_id", id}});
    EXPECT_EQ(after.room.membersCount, 2);
    EXPECT_TRUE(after.room.canControl) << "the longest member leads";
    EXPECT_TRUE(after.room.members[0].isLeader);
    EXPECT_EQ(refusal(kDemo, "getWatchRoomState", {{"room_id", id}}), "Вы не участник этой комнаты");
    EXPECT_EQ(refusal(kNewnick, "controlWatchRoom", {{"room_id", id}, {"action", "play"}}), kLeaderOnly);

    call(kNewnick, "leaveWatchRoom", {{"room_id", id}});
    call(kDemo2, "leaveWatchRoom", {{"room_id", id}});
    EXPECT_EQ(refusal(kDemo, "joinWatchRoom", {{"room_id", id}}), "Комната закрыта");
    EXPECT_EQ(refusal(kDemo, "joinWatchRoom", {{"room_id", "424242"}}), "Комната не найдена");
}

TEST_F(WatchRoomsStandInTest, OnlyTheStandInsAccountsAreServed) {
    // The second client signs in as "demo2" and gets the hash the rooms know.
    const UserAccount second = runTask(AuthApi::externalAuth("demo2", "demo2"));
    EXPECT_EQ(second.id, kDemo2.id);
    EXPECT_EQ(second.userHash, kDemo2.hash);

    const std::string id = openRoom().toStdString();
    const RoomUser strangers[] = {{1, "stand-in-session-2"}, {3, ""}, {99, "stand-in-session-99"}};
    for (const RoomUser& stranger : strangers) {
        EXPECT_EQ(refusal(stranger, "getWatchRoomState", {{"room_id", id}}), "Ошибка сессии: войдите в профиль заново")
            << stranger.id;
    }
    EXPECT_EQ(refusal({1, "wrong"}, "getWatchRooms", {{"scope", "public"}}), "Ошибка сессии: войдите в профиль заново");
    // The administrator signs in too: a title's rooms are listed to him, or
    // his first title page would sign him out.
    call({4, "stand-in-session-4"}, "getWatchRooms", {{"scope", "public"}});

    // Room 713's two room-only members are shown there with names and
    // pictures, and cannot call as themselves.
    const WatchRoomStateReply full = state(kDemo, "joinWatchRoom", {{"room_id", "713"}});
    EXPECT_EQ(full.room.membersCount, 5);
    QStringList names, avatars;
    for (const WatchRoomMember& member : full.room.members) {
        names << member.name;
        avatars << member.avatar;
    }
    EXPECT_EQ(names, (QStringList{"newnick", "demo2", "Алиса", "Вадим", "demo"}));
    ASSERT_EQ(avatars.size(), 5);
    EXPECT_TRUE(avatars[2].endsWith("/uploads/fotos/avatar_121.jpg")) << avatars[2].toStdString();
    EXPECT_TRUE(avatars[3].endsWith("/uploads/fotos/avatar_122.jpg")) << avatars[3].toStdString();
    EXPECT_EQ(refusal({201, ""}, "getWatchRoomState", {{"room_id", "713"}}), "Ошибка сессии: войдите в профиль заново");
}

// The lobby's busiest room plays an episode the stand-in serves: one of its
// title's own episodes, at that episode's place in the title's list.
TEST_F(WatchRoomsStandInTest, TheBusyRoomPlaysAServedEpisodeOfItsTitle) {
    const WatchRoom room = state(kDemo, "joinWatchRoom", {{"room_id", "713"}}).room;
    ASSERT_EQ(room.playerType, WatchRoomPlayerType::Internal);
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(room.postId));
    ASSERT_TRUE(title);
    EXPECT_EQ(room.animeTitle, title->title());
    ASSERT_GE(room.episodeIndex, 0);
    ASSERT_LT(room.episodeIndex, title->episodes().size());
    const AnimeEpisodeLink& episode = title->episodes()[room.episodeIndex];
    EXPECT_EQ(room.episodeUrl, episode.link);
    EXPECT_EQ(room.sourceUrl, episode.link);
    EXPECT_EQ(room.episodeTitle, episode.title);

    HttpClient client;
    const HttpResponse master = runTask(client.get(QUrl(room.sourceUrl)));
    EXPECT_EQ(master.statusCode, 200) << room.sourceUrl.toStdString();
    EXPECT_TRUE(master.bodyText().startsWith(QStringLiteral("#EXTM3U"))) << master.bodyText().toStdString();
    // Its length is the episode's: a follower's room position stays on the stream.
    EXPECT_GT(room.duration, 0);
    EXPECT_LE(room.position, room.duration);
}

TEST_F(WatchRoomsStandInTest, ListsPagesScopesAndPrivateRooms) {
    auto list = [](const RoomUser& user, Json keys) {
        return WatchRoomListPage::fromResult(watchRoomResultMap(call(user, "getWatchRooms", std::move(keys))));
    };
    auto ids = [](const WatchRoomListPage& page) {
        QStringList out;
        for (const WatchRoom& room : page.items) out << room.id;
        return out;
    };
    // The fixture's public rooms, newest first; the private ones only for the invited.
    EXPECT_EQ(ids(list(kDemo2, {{"start", "0"}, {"limit", "20"}, {"scope", "public"}})),
              QStringList({"715", "714", "713", "712", "711", "710", "709", "708", "706", "705", "702", "701"}));
    EXPECT_EQ(ids(list(kDemo, {{"start", "0"}, {"limit", "20"}, {"scope", "mine"}})), QStringList({"707", "703"}));
    // "demo2" made or joined the lobby's rooms 705 to 714, none of the first four.
    EXPECT_EQ(ids(list(kDemo2, {{"start", "0"}, {"limit", "20"}, {"scope", "mine"}})),
              QStringList({"714", "713", "712", "710", "709", "708", "706", "705"}));
    EXPECT_EQ(ids(list(kDemo, {{"post_id", "9201"}, {"start", "0"}, {"limit", "20"}, {"scope", "post"}})), QStringList({"703"}));
    EXPECT_EQ(ids(list(kDemo2, {{"post_id", "9201"}, {"start", "0"}, {"limit", "20"}, {"scope", "post"}})), QStringList());
    EXPECT_EQ(refusal(kDemo2, "joinWatchRoom", {{"room_id", "703"}}), "Комната доступна только по приглашению");
    const WatchRoomStateReply invited = state(kDemo, "joinWatchRoom", {{"room_id", "703"}});
    EXPECT_EQ(invited.room.visibility, WatchRoomVisibility::Private);
    EXPECT_EQ(invited.room.creatorName, "newnick");
    EXPECT_EQ(invited.room.membersCount, 2);

    const WatchRoomListPage first = list(kDemo2, {{"start", "0"}, {"limit", "1"}, {"scope", "public"}});
    EXPECT_EQ(ids(first), QStringList({"715"}));
    EXPECT_TRUE(first.hasMore);
    const WatchRoomListPage second = list(kDemo2, {{"start", "1"}, {"limit", "1"}, {"scope", "public"}});
    EXPECT_EQ(ids(second), QStringList({"714"}));
    EXPECT_TRUE(second.hasMore);
    const WatchRoomListPage last = list(kDemo2, {{"start", "11"}, {"limit", "1"}, {"scope", "public"}});
    EXPECT_EQ(ids(last), QStringList({"702"})) << "late pages start one room early";
    EXPECT_TRUE(last.hasMore);
    const WatchRoom voice = list(kDemo2, {{"post_id", "9203"}, {"start", "0"}, {"limit", "5"}, {"scope", "post"}}).items.value(0);
    EXPECT_EQ(voice.playerType, WatchRoomPlayerType::Voice);
    EXPECT_EQ(voice.sourceUrl, QStringLiteral("http://player.kodik-standin.localhost:%1/seria/1/demo-1/720p").arg(service.port()));

    // An invite lets a user into a private room; a kick keeps them out.
    const Json invitedIds = call(kNewnick, "inviteWatchRoom", {{"room_id", "703"}, {"invite_user_ids", "[3,1,77]"}});
    EXPECT_EQ(invitedIds["result"]["invited_user_ids"], Json::array({3}));
    state(kDemo2, "joinWatchRoom", {{"room_id", "703"}});
    const WatchRoomStateReply kicked =
        state(kNewnick, "moderateWatchRoom", {{"room_id", "703"}, {"action", "kick"}, {"target_user_id", "3"}});
    EXPECT_EQ(kicked.room.membersCount, 2);
    EXPECT_EQ(refusal(kDemo2, "joinWatchRoom", {{"room_id", "703"}}), "Вас удалили из этой комнаты");
    EXPECT_EQ(refusal(kDemo, "moderateWatchRoom", {{"room_id", "703"}, {"action", "mute"}, {"target_user_id", "2"}}),
              "Недостаточно прав");
    const WatchRoomStateReply handed =
        state(kNewnick, "moderateWatchRoom", {{"room_id", "703"}, {"action", "transfer"}, {"target_user_id", "1"}});
    EXPECT_FALSE(handed.room.canControl);
    EXPECT_TRUE(state(kDemo, "getWatchRoomState", {{"room_id", "703"}}).room.canControl);
}

TEST_F(WatchRoomsStandInTest, VoiceOptionsAndTheFaultSwitches) {
    EXPECT_EQ(refusal(kDemo2, "getWatchRoomVoiceOptions", {{"room_id", "702"}, {"episode_index", "1"}}),
              "Вы не участник этой комнаты");
    call(kDemo2, "joinWatchRoom", {{"room_id", "702"}});
    // The first ask for an episode gets the server's placeholder, the retry the list.
    const Json first = call(kDemo2, "getWatchRoomVoiceOptions", {{"room_id", "702"}, {"episode_index", "1"}})["result"]["items"];
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["is_provisional"], true);
    const Json items = call(kDemo2, "getWatchRoomVoiceOptions", {{"room_id", "702"}, {"episode_index", "1"}})["result"]["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["source_url"],
              QStringLiteral("http://player.kodik-standin.localhost:%1/seria/2/demo-2/720p").arg(service.port()).toStdString());
    EXPECT_EQ(items[0]["is_current"], true);
    EXPECT_EQ(items[1]["translation_type"], "subtitles");

    const std::string id = "702";
    const qint64 version = state(kDemo2, "getWatchRoomState", {{"room_id", id}}).room.version;
    service.setMethodSwitch("getWatchRoomState", "room-list");
    const Json listed = runTask(ApiClient::request(request(kDemo2, "getWatchRoomState", {{"room_id", id}})));
    EXPECT_THROW(WatchRoomStateReply::fromResult(watchRoomResultMap(listed)), MessageException);
    service.setMethodSwitch("getWatchRoomState", "room-list", false);

    service.setMethodSwitch("controlWatchRoom", "error");
    EXPECT_EQ(refusal(kNewnick, "controlWatchRoom", {{"room_id", id}, {"action", "play"}}), "Stand-in: controlWatchRoom failed");
    service.setMethodSwitch("controlWatchRoom", "error", false);
    EXPECT_EQ(state(kDemo2, "getWatchRoomState", {{"room_id", id}}).room.version, version) << "a failed call changes nothing";

    service.setMethodSwitch("joinWatchRoom", "reset");
    EXPECT_FALSE(refusal(kDemo, "joinWatchRoom", {{"room_id", "701"}}).isEmpty());
    service.setMethodSwitch("joinWatchRoom", "reset", false);
    EXPECT_EQ(refusal(kDemo, "getWatchRoomState", {{"room_id", "701"}}), "Вы не участник этой комнаты")
        << "the reset join never reached the rooms";

    service.setMethodSwitch("controlWatchRoom", "ok");
    const Json ok = runTask(ApiClient::request(request(kNewnick, "controlWatchRoom", {{"room_id", id}, {"action", "play"}})));
    EXPECT_EQ(ok["status"], "ok");
    EXPECT_TRUE(WatchRoomStateReply::fromResult(watchRoomResultMap(ok)).room.isPlaying);
}

}  // namespace
}  // namespace quorvinel
