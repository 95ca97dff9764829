#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/net/net_test_support.h"
#include "core/net/site_url_normalisation.h"
#include "rooms/watch_room_state_reply.h"
#include "rooms/watch_room_values.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

const QString kBase = QStringLiteral("https://api.quorvinel.invalid");

Json parsed(const char* text) { return Json::parse(text); }

class WatchRoomRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The primary mirror stays the built-in placeholder, the default base.
        env.set("QUORVINEL_API_MIRRORS", ",https://mirror-a.test");
        ServerMirrors::instance().resetForTesting();
        ASSERT_EQ(defaultApiBaseUrl(), kBase);
    }
    void TearDown() override { ServerMirrors::instance().resetForTesting(); }

    test::ScopedEnv env;
    test::FakeClock clock{QDateTime(QDate(2026, 4, 10), QTime(18, 30))};
};

TEST_F(WatchRoomRecordsTest, NumberReaders) {
    struct IntCase {
        const char* json;
        qint64 expected;
    };
    const IntCase ints[] = {
        {"null", -1},
        {"42", 42},
        {"-7", -7},
        {"4.9", 4},
        {"-4.9", -4},
        {"1e300", -1},
        {"-1e300", -1},
        {"9.3e18", -1},
        {"\" 42 \"", 42},
        {"\"+7\"", 7},
        {"\"4.5\"", -1},
        {"\"0x10\"", -1},
        {"\"abc\"", -1},
        {"\"\"", -1},
        {"true", -1},
        {"[1]", -1},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"18446744073709551615", -1},
        {"\"99999999999999999999\"", -1},
    };
    for (const IntCase& c : ints) EXPECT_EQ(readRoomInt(parsed(c.json), -1), c.expected) << c.json;
    EXPECT_EQ(readRoomInt(Json(std::nan(""))), 0) << "a NaN built in code";
    EXPECT_EQ(readRoomInt(Json(std::numeric_limits<double>::infinity()), 3), 3);

    struct RealCase {
        const char* json;
        double expected;
    };
    const RealCase reals[] = {
        {"null", -1},     {"1", 1},        {"2.5", 2.5},      {"\"1,25\"", 1.25}, {"\" 3.5 \"", 3.5},
        {"\"1e2\"", 100}, {"\"nan\"", -1}, {"\"NaN\"", -1},   {"\"inf\"", -1},    {"\"-Infinity\"", -1},
        {"\"x\"", -1},    {"\"\"", -1},    {"\"1,2,3\"", -1}, {"false", -1},      {"{}", -1},
        {"1e300", 1e300},
    };
    for (const RealCase& c : reals) EXPECT_DOUBLE_EQ(readRoomReal(parsed(c.json), -1), c.expected) << c.json;
    EXPECT_EQ(readRoomReal(Json(std::numeric_limits<double>::quiet_NaN()), 2), 2);
    EXPECT_EQ(readRoomReal(Json(-std::numeric_limits<double>::infinity()), 2), 2);
}

TEST_F(WatchRoomRecordsTest, FlagReaders) {
    struct Case {
        const char* json;
        std::optional<bool> expected;  // none: the default
    };
    const Case cases[] = {
        {"null", std::nullopt},
        {"true", true},
        {"false", false},
        {"2", true},
        {"-1", true},
        {"0", false},
        {"0.0", false},
        {"0.5", true},
        {"\"YES\"", true},
        {"\" On \"", true},
        {"\"TRUE\"", true},
        {"\"1\"", true},
        {"\"off\"", false},
        {"\"No\"", false},
        {"\"0\"", false},
        {"\"false\"", false},
        {"\"2\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"maybe\"", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readRoomOptionalFlag(parsed(c.json)), c.expected) << c.json;
        EXPECT_EQ(readRoomFlag(parsed(c.json)), c.expected.value_or(false)) << c.json;
        EXPECT_EQ(readRoomFlag(parsed(c.json), true), c.expected.value_or(true)) << c.json;
    }
}

TEST_F(WatchRoomRecordsTest, TextTimeAndKeyReaders) {
    EXPECT_EQ(readRoomText(Json()), "");
    EXPECT_EQ(readRoomText(Json(610)), "610");
    EXPECT_EQ(readRoomText(Json(" a ")), " a ") << "trimming is the fields' business";

    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    EXPECT_EQ(readRoomSeconds(Json(1'700'000'000)), at);
    EXPECT_EQ(readRoomSeconds(Json("1700000000")), at);
    EXPECT_EQ(readRoomMillis(Json(1'700'000'000'000)), at);
    EXPECT_EQ(readRoomSeconds(Json(1'700'000'000))->timeSpec(), Qt::LocalTime);
    for (const char* none : {"null", "0", "-5", "\"soon\"", "1e300", "9000000000000000"}) {
        EXPECT_EQ(readRoomSeconds(parsed(none)), std::nullopt) << none;
    }
    EXPECT_EQ(readRoomMillis(parsed("9000000000000000")), std::nullopt);

    const std::pair<const char*, const char*> keys[] = {
        {"\"\"", ""},
        {"\"0\"", ""},
        {"0", ""},
        {"\"NONE\"", ""},
        {"\" None \"", ""},
        {"null", ""},
        {"\" frame_gold \"", "frame_gold"},
        {"\"nonesuch\"", "nonesuch"},
    };
    for (const auto& [json, key] : keys) EXPECT_EQ(readDecorationKey(parsed(json)), key) << json;

    EXPECT_EQ(readRoomUrl(Json("   ")), "");
    EXPECT_EQ(readRoomUrl(Json(" //kodik.test/serial/1/720p ")), "https://kodik.test/serial/1/720p");
    EXPECT_EQ(readRoomUrl(Json("https://quorvinel-site.invalid/uploads/fotos/a.png")), kBase + "/uploads/fotos/a.png");
    EXPECT_EQ(readRoomUrl(Json("/uploads/fotos/b.png")), kBase + "/uploads/fotos/b.png");
}

TEST_F(WatchRoomRecordsTest, EnumerationTexts) {
    const std::pair<const char*, WatchRoomPlayerType> players[] = {
        {"\"KODIK\"", WatchRoomPlayerType::Voice},       {"\" dub \"", WatchRoomPlayerType::Voice},
        {"\"External\"", WatchRoomPlayerType::Voice},    {"\"voice\"", WatchRoomPlayerType::Voice},
        {"\"internal\"", WatchRoomPlayerType::Internal}, {"\"hls\"", WatchRoomPlayerType::Internal},
        {"null", WatchRoomPlayerType::Internal},         {"1", WatchRoomPlayerType::Internal},
    };
    for (const auto& [json, type] : players) EXPECT_EQ(parseWatchRoomPlayerType(parsed(json)), type) << json;
    const std::pair<const char*, WatchRoomVisibility> visibilities[] = {
        {"\"Invited\"", WatchRoomVisibility::Private},  {"\"FRIENDS\"", WatchRoomVisibility::Private},
        {"\" invite \"", WatchRoomVisibility::Private}, {"\"private\"", WatchRoomVisibility::Private},
        {"\"\"", WatchRoomVisibility::Public},          {"\"secret\"", WatchRoomVisibility::Public},
        {"null", WatchRoomVisibility::Public},
    };
    for (const auto& [json, visibility] : visibilities) {
        EXPECT_EQ(parseWatchRoomVisibility(parsed(json)), visibility) << json;
    }
}

TEST_F(WatchRoomRecordsTest, AFullRoomReadsEveryField) {
    const WatchRoom room = WatchRoom::fromJson(parsed(R"({
        "room_id": "r-7", "id": "ignored", "post_id": "9101", "title": " Вечер ", "anime_title": "Ветер над равниной",
        "poster": "/uploads/fotos/poster-1.png", "creator_id": 2, "creator_name": "newnick",
        "creator_avatar": "//cdn.test/a.png", "player_type": "internal", "visibility": "friends",
        "episode_index": 2, "episode_title": "3 серия", "episode_url": "https://video.test/e3.m3u8",
        "kodik_url": "https://kodik.test/s/1", "source_url": "https://video.test/e3-src.m3u8",
        "quality_label": " 720p ", "quality_url": "https://video.test/720.m3u8", "voice_translation_id": 610,
        "voice_translation_title": "Студия", "auto_next_enabled": "0", "last_action": " Seek ",
        "position": "95,5", "duration": 1420.25, "speed": 1.5, "is_playing": "on", "version": "12",
        "updated_at_ms": 1700000000123, "updated_at": 1600000000, "closed_at": 1700000100,
        "members_count": 5, "members": [{"user_id": 2, "name": " newnick "}], "is_owner": 1,
        "can_control": "yes", "can_moderate": false, "can_moderate_chat": true, "can_chat": "no"})"));
    EXPECT_EQ(room.id, "r-7");
    EXPECT_EQ(room.postId, 9101);
    EXPECT_EQ(room.title, "Вечер");
    EXPECT_EQ(room.animeTitle, "Ветер над равниной");
    EXPECT_EQ(room.poster, kBase + "/uploads/fotos/poster-1.png");
    EXPECT_EQ(room.creatorId, 2);
    EXPECT_EQ(room.creatorName, "newnick");
    EXPECT_EQ(room.creatorAvatar, "https://cdn.test/a.png");
    EXPECT_EQ(room.playerType, WatchRoomPlayerType::Internal);
    EXPECT_EQ(room.visibility, WatchRoomVisibility::Private);
    EXPECT_EQ(room.episodeIndex, 2);
    EXPECT_EQ(room.episodeTitle, "3 серия");
    EXPECT_EQ(room.sourceUrl, "https://video.test/e3-src.m3u8");
    EXPECT_EQ(room.qualityLabel, "720p");
    EXPECT_EQ(room.voiceTranslationId, "610");
    EXPECT_FALSE(room.autoNextEnabled);
    EXPECT_EQ(room.lastAction, "Seek") << "kept in its case";
    EXPECT_DOUBLE_EQ(room.position, 95.5);
    EXPECT_DOUBLE_EQ(room.duration, 1420.25);
    EXPECT_DOUBLE_EQ(room.speed, 1.5);
    EXPECT_TRUE(room.isPlaying);
    EXPECT_EQ(room.version, 12);
    EXPECT_EQ(room.updatedAt, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123)) << "milliseconds first";
    EXPECT_EQ(room.closedAt, QDateTime::fromSecsSinceEpoch(1'700'000'100));
    EXPECT_EQ(room.membersCount, 5);
    ASSERT_EQ(room.members.size(), 1);
    EXPECT_EQ(room.members[0].name, "newnick");
    EXPECT_TRUE(room.isOwner);
    EXPECT_TRUE(room.canControl);
    EXPECT_FALSE(room.canModerate) << "a present can_moderate wins, even when false";
    EXPECT_FALSE(room.canChat);

    const WatchRoom empty = WatchRoom::fromJson(Json::object());
    EXPECT_EQ(empty, WatchRoom{});
    EXPECT_DOUBLE_EQ(empty.speed, 1.0);
    EXPECT_EQ(empty.version, 1);
    EXPECT_TRUE(empty.autoNextEnabled);
    EXPECT_TRUE(empty.canChat);
    EXPECT_EQ(empty.updatedAt, std::nullopt);
    EXPECT_EQ(WatchRoom::fromJson(Json("not a map")), WatchRoom{});
}

TEST_F(WatchRoomRecordsTest, RoomEdgeCases) {
    auto room = [](const char* json) { return WatchRoom::fromJson(parsed(json)); };
    EXPECT_EQ(room(R"({"id": " 42 "})").id, "42");
    EXPECT_EQ(room(R"({"id": 42})").id, "42");
    EXPECT_EQ(room(R"({"id": "1", "room_id": "2"})").id, "2");
    EXPECT_EQ(room(R"({"room_id": null, "id": "3"})").id, "3");
    EXPECT_EQ(room(R"({"title": "Комната"})").animeTitle, "Комната");

    const WatchRoom voice =
        room(R"({"player_type": "KODIK", "source_url": "", "kodik_url": "//kodik.test/serial/9/720p",
                                     "episode_url": "https://video.test/e1.m3u8"})");
    EXPECT_EQ(voice.playerType, WatchRoomPlayerType::Voice);
    EXPECT_EQ(voice.sourceUrl, "https://kodik.test/serial/9/720p");
    const WatchRoom internal = room(R"({"source_url": "   ", "kodik_url": "https://kodik.test/s",
                                        "episode_url": " https://video.test/e1.m3u8 "})");
    EXPECT_EQ(internal.sourceUrl, "https://video.test/e1.m3u8");

    struct PlayCase {
        const char* json;
        bool playing;
    };
    for (const PlayCase& c : {PlayCase{R"({"is_playing": "YES"})", true}, PlayCase{R"({"is_playing": 2})", true},
                              PlayCase{R"({"is_playing": "2"})", false}, PlayCase{R"({"is_playing": "0"})", false}}) {
        EXPECT_EQ(room(c.json).isPlaying, c.playing) << c.json;
    }
    EXPECT_DOUBLE_EQ(room(R"({"speed": "1,25"})").speed, 1.25);
    EXPECT_DOUBLE_EQ(room(R"({"speed": "fast"})").speed, 1.0);
    EXPECT_DOUBLE_EQ(room(R"({"position": "nan", "duration": "inf"})").position, 0);
    EXPECT_DOUBLE_EQ(room(R"({"position": "nan", "duration": "inf"})").duration, 0);
    EXPECT_EQ(room(R"({"version": 1e300})").version, 1);
    EXPECT_EQ(room(R"({"episode_index": 1e300, "post_id": "nan"})").episodeIndex, 0);

    EXPECT_EQ(room(R"({"updated_at_ms": 0, "updated_at": 1700000000})").updatedAt,
              QDateTime::fromSecsSinceEpoch(1'700'000'000));
    EXPECT_EQ(room(R"({"updated_at_ms": "", "updated_at": "0"})").updatedAt, std::nullopt);

    const WatchRoom three = room(R"({"members": [{"user_id": 1}, {"user_id": 2}, {"user_id": 3}]})");
    EXPECT_EQ(three.membersCount, 3);
    const WatchRoom mixed = room(R"({"members": ["demo", {"user_id": 2}, null, 7]})");
    ASSERT_EQ(mixed.members.size(), 1);
    EXPECT_EQ(mixed.members[0].userId, 2);
    EXPECT_EQ(mixed.membersCount, 1);
    EXPECT_TRUE(room(R"({"members": {"user_id": 2}})").members.isEmpty());
    EXPECT_TRUE(room(R"({"can_moderate_chat": 1})").canModerate);
}

TEST_F(WatchRoomRecordsTest, MembersAndTheirShownDecorations) {
    auto member = [](const char* json) { return WatchRoomMember::fromJson(parsed(json)); };
    const WatchRoomMember full = member(R"({"id": "5", "name": " Мира ", "foto": "/uploads/fotos/m.png",
        "group_id": 4, "profile_frame_key": "frame_a", "profileAvatarKey": "ava_b", "rankFrameKey": "rank_c",
        "rankFrameYm": "202604", "can_use_profile_decor": "1", "is_leader": true, "moderator": 1, "is_muted": "1",
        "can_write": "1", "is_self": 1, "friend_is_friend": "yes", "can_send_request": 1,
        "friend_relation_status": " pending ", "incoming_request_id": "8", "outgoing_request_id": 9})");
    EXPECT_EQ(full.userId, 5);
    EXPECT_EQ(full.name, "Мира");
    EXPECT_EQ(full.avatar, kBase + "/uploads/fotos/m.png");
    EXPECT_EQ(full.userGroup, 4);
    EXPECT_EQ(full.profileFrameKey, "frame_a");
    EXPECT_EQ(full.profileAvatarKey, "ava_b");
    EXPECT_EQ(full.rankFrameKey, "rank_c");
    EXPECT_EQ(full.rankFrameYearMonth, 202604);
    EXPECT_EQ(full.decorActive, true);
    EXPECT_TRUE(full.isLeader && full.isModerator && full.chatMuted && full.canWriteChat && full.isSelf);
    EXPECT_TRUE(full.isFriend && full.canSendFriendRequest);
    EXPECT_EQ(full.friendStatus, "pending");
    EXPECT_EQ(full.incomingFriendRequestId, 8);
    EXPECT_EQ(full.outgoingFriendRequestId, 9);

    EXPECT_FALSE(member(R"({"chat_muted": 1})").canWriteChat);
    EXPECT_TRUE(member(R"({"chat_muted": 1, "can_write_chat": true})").canWriteChat);
    EXPECT_TRUE(member(R"({})").canWriteChat);
    EXPECT_EQ(member(R"({"profile_frame": "none", "profile_frame_key": "frame_a"})").profileFrameKey, "");
    EXPECT_EQ(member(R"({"profile_frame": "0"})").profileFrameKey, "");
    EXPECT_EQ(member(R"({"profile_decor_active": "", "decor_active": "1"})").decorActive, std::nullopt)
        << "an empty first key is present: the next key is not read";

    // The fake clock stands in April 2026.
    ASSERT_EQ(currentYearMonth(), 202604);
    struct DecorCase {
        const char* json;
        const char* frame;
        const char* avatar;
    };
    const DecorCase cases[] = {
        {R"({"user_group": 1, "profile_frame": "f", "profile_avatar": "a", "rank_frame_key": "r", "rank_frame_ym": 202604})",
         "f", "a"},
        {R"({"user_group": 4, "profile_frame": "f", "profile_avatar": "a", "rank_frame_key": "r", "rank_frame_ym": 202604})",
         "r", ""},
        {R"({"user_group": 4, "profile_frame": "f", "profile_avatar": "a", "rank_frame_key": "r", "rank_frame_ym": 202603})",
         "", ""},
        {R"({"user_group": 4, "profile_frame": "f", "rank_frame_key": "r", "rank_frame_ym": 202604, "profile_decor_active": ""})",
         "r", ""},
        {R"({"user_group": 4, "profile_frame": "f", "profile_avatar": "a", "decor_active": "1"})", "f", "a"},
        {R"({"user_group": 1, "profile_frame": "f", "profile_avatar": "a", "rank_frame_key": "r", "rank_frame_ym": 202604, "profile_decor_active": 0})",
         "r", ""},
        {R"({"user_group": 1, "profile_frame": "none", "rank_frame_key": "r", "rank_frame_ym": "202604"})", "r", ""},
        {R"({"user_group": 1, "rank_frame_key": "r", "rank_frame_ym": 202605})", "", ""},
    };
    for (const DecorCase& c : cases) {
        const WatchRoomMember m = member(c.json);
        EXPECT_EQ(m.shownFrameKey(), c.frame) << c.json;
        EXPECT_EQ(m.shownAvatarKey(), c.avatar) << c.json;
    }
    clock.setLocalTime(QDateTime(QDate(2026, 5, 1), QTime(0, 0, 1)));
    EXPECT_EQ(member(R"({"user_group": 1, "rank_frame_key": "r", "rank_frame_ym": 202605})").shownFrameKey(), "r")
        << "a new month brings the new rank frame";

    EXPECT_TRUE(decorationsAllowed(1, std::nullopt));
    EXPECT_FALSE(decorationsAllowed(2, std::nullopt));
    EXPECT_FALSE(decorationsAllowed(1, false));
    EXPECT_TRUE(decorationsAllowed(0, true));
}

TEST_F(WatchRoomRecordsTest, Messages) {
    const WatchRoomMessage message =
        WatchRoomMessage::fromJson(parsed(R"({"id": "17", "user_id": 2, "name": " newnick ",
        "avatar": "//cdn.test/n.png", "user_group_id": 1, "profile_frame": "f", "text": "  Привет  ",
        "created_at": 1700000000, "is_system": 0, "leader": "1", "is_moderator": "no"})"));
    EXPECT_EQ(message.id, 17);
    EXPECT_EQ(message.userId, 2);
    EXPECT_EQ(message.userName, "newnick");
    EXPECT_EQ(message.avatar, "https://cdn.test/n.png");
    EXPECT_EQ(message.userGroup, 1);
    EXPECT_EQ(message.shownFrameKey(), "f");
    EXPECT_EQ(message.text, "Привет");
    EXPECT_EQ(message.createdAt, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    EXPECT_FALSE(message.isSystem);
    EXPECT_TRUE(message.isLeader);
    EXPECT_FALSE(message.isModerator);
    EXPECT_EQ(WatchRoomMessage::fromJson(parsed(R"({"user_name": "a", "name": "b"})")).userName, "a");

    for (const char* undated : {R"({"text": "x"})", R"({"created_at": 0})", R"({"created_at": "вчера"})"}) {
        EXPECT_EQ(WatchRoomMessage::fromJson(parsed(undated)).createdAt, clock::localNow()) << undated;
    }
}

TEST_F(WatchRoomRecordsTest, StateReplies) {
    for (const char* broken : {R"({"room": [{"id": "1"}]})", R"({"messages": []})", R"({"room": "1"})", R"([])"}) {
        try {
            WatchRoomStateReply::fromResult(parsed(broken));
            ADD_FAILURE() << broken;
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), "Комната не найдена") << broken;
        }
    }

    const WatchRoomStateReply reply = WatchRoomStateReply::fromResult(parsed(R"({
        "room": {"room_id": "5", "members": [{"user_id": 1}]},
        "messages": [{"id": 30, "text": "c"}, "skip", {"id": 10, "text": "a"}, {"id": 20, "text": "b"}],
        "server_time_ms": 1700000000500, "server_time": 1600000000})"));
    EXPECT_EQ(reply.room.id, "5");
    ASSERT_EQ(reply.messages.size(), 3);
    EXPECT_EQ(reply.messages[0].id, 30) << "the server's order";
    EXPECT_EQ(reply.messages[1].id, 10);
    EXPECT_EQ(reply.serverTime, QDateTime::fromMSecsSinceEpoch(1'700'000'000'500));

    const WatchRoomStateReply bare =
        WatchRoomStateReply::fromResult(parsed(R"({"room": {}, "server_time_ms": 0, "server_time": "1700000000"})"));
    EXPECT_TRUE(bare.messages.isEmpty());
    EXPECT_EQ(bare.serverTime, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    EXPECT_EQ(WatchRoomStateReply::fromResult(parsed(R"({"room": {}, "messages": {"id": 1}})")).serverTime,
              std::nullopt);
}

TEST_F(WatchRoomRecordsTest, ListPagesAndResultMaps) {
    const WatchRoomListPage page = WatchRoomListPage::fromResult(parsed(R"({
        "items": [{"room_id": "1"}, {"room_id": "  "}, {"title": "no id"}, 5, {"id": 2}], "hasMore": "1"})"));
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].id, "1");
    EXPECT_EQ(page.items[1].id, "2");
    EXPECT_TRUE(page.hasMore);
    EXPECT_FALSE(WatchRoomListPage::fromResult(parsed(R"({"has_more": 0, "hasMore": 1})")).hasMore);
    EXPECT_TRUE(WatchRoomListPage::fromResult(parsed(R"({"items": "1,2"})")).items.isEmpty());

    EXPECT_EQ(watchRoomResultMap(parsed(R"({"status": "success", "result": {"a": 1}})")), parsed(R"({"a": 1})"));
    for (const char* other :
         {R"({"result": [1]})", R"({"result": "x"})", R"({"status": "success"})", R"([1])", "null"}) {
        EXPECT_EQ(watchRoomResultMap(parsed(other)), Json::object()) << other;
    }
}

}  // namespace
}  // namespace quorvinel
