// The room roles and the room's current options, as tables over rooms.

#include "rooms/watch_room_roles.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

WatchRoom roomOf(const char* json) { return WatchRoom::fromJson(Json::parse(json)); }

TEST(WatchRoomRolesTest, RolesOfTheSignedInUser) {
    struct Case {
        const char* room;
        qint64 user;
        bool control, owner, moderate, chat;
    };
    const Case cases[] = {
        {R"({"creator_id":1})", 1, true, true, true, true},
        {R"({"creator_id":2})", 1, false, false, false, true},
        {R"({"creator_id":2,"can_control":"1"})", 1, true, false, true, true},
        {R"({"creator_id":2,"is_owner":true})", 1, false, true, false, true},
        {R"({"creator_id":2,"can_moderate_chat":"yes"})", 1, false, false, true, true},
        {R"({"creator_id":2,"members":[{"user_id":1,"moderator":1}],"can_chat":false})", 1, false, false, true, true},
        {R"({"creator_id":2,"can_chat":"0"})", 1, false, false, false, false},
        {R"({"creator_id":2,"can_chat":"0","can_control":true})", 1, true, false, true, true},
        {R"({"creator_id":2,"members":[{"user_id":1,"muted":true}]})", 1, false, false, false, false},
        {R"({"creator_id":2,"members":[{"user_id":1,"muted":true,"can_write":"1"}]})", 1, false, false, false, true},
        {R"({"creator_id":2,"members":[{"user_id":3,"is_moderator":1},{"user_id":1}]})", 1, false, false, false, true},
        // The first entry of the user counts.
        {R"({"creator_id":2,"members":[{"user_id":1,"chat_muted":1},{"user_id":1,"is_moderator":1}]})", 1, false, false,
         false, false},
        // A creator who handed the room on no longer leads it.
        {R"({"creator_id":1,"can_control":false})", 1, false, true, false, true},
        // Nobody signed in leads a room whose creator is unknown.
        {R"({"creator_id":"abc"})", 0, true, true, true, true},
        {R"({"creator_id":5})", 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        const WatchRoom room = roomOf(c.room);
        EXPECT_EQ(canControl(&room, c.user), c.control) << c.room;
        EXPECT_EQ(isOwner(&room, c.user), c.owner) << c.room;
        EXPECT_EQ(canModerate(&room, c.user), c.moderate) << c.room;
        EXPECT_EQ(canWriteChat(&room, c.user), c.chat) << c.room;
    }
    EXPECT_FALSE(canControl(nullptr, 1));
    EXPECT_FALSE(canWriteChat(nullptr, 1));
}

TEST(WatchRoomRolesTest, CurrentVoiceOptionKey) {
    QList<WatchRoomTranslationOption> options;
    for (const char* json : {R"({"id":"610","title":"Студия Стенд"})", R"({"title":"AniSub","type":"Subtitles"})",
                             R"({"id":"612","title":"Третья","is_current":true})"}) {
        options << WatchRoomTranslationOption::fromJson(Json::parse(json));
    }
    EXPECT_EQ(options[1].displayLabel(), "AniSub · Субтитры");
    EXPECT_EQ(options[1].selectionKey(), "title:subtitles:anisub");
    struct Case {
        const char* room;
        const char* key;
    };
    const Case cases[] = {
        {R"({"voice_translation_id":"610"})", "id:voice:610"},
        {R"({"source_url":"https://k.test/s?only_translations=610&episode=2"})", "id:voice:610"},
        {R"({"kodik_url":"//k.test/s?only_translations=612","player_type":"voice"})", "id:voice:612"},
        {R"({"voice_translation_title":" anisub · subtitles "})", "title:subtitles:anisub"},
        {R"({"voice_translation_title":"Студия   стенд"})", "id:voice:610"},
        {R"({"voice_translation_id":"999"})", "id:voice:612"},
        {R"({})", "id:voice:612"},
    };
    for (const Case& c : cases) EXPECT_EQ(currentVoiceOptionKey(roomOf(c.room), options), c.key) << c.room;
    EXPECT_EQ(currentVoiceOptionKey(roomOf("{}"), options.mid(0, 2)), "");
}

TEST(WatchRoomRolesTest, QualityLabelsEpisodeKeysAndCounts) {
    for (const char* label : {"", "  ", "auto", "AUTO", " Авто ", "АВТО"}) {
        EXPECT_TRUE(isAutoQualityLabel(QString::fromUtf8(label))) << label;
        EXPECT_EQ(shownQualityLabel(QString::fromUtf8(label)), "Авто") << label;
    }
    EXPECT_FALSE(isAutoQualityLabel("720p"));
    EXPECT_EQ(shownQualityLabel(" 720p "), "720p");
    EXPECT_EQ(episodeKey("701", 2, "https://cdn.test/e3.m3u8"), "701|2|https://cdn.test/e3.m3u8");

    const WatchRoom voice = roomOf(R"({"player_type":"voice","episode_index":4})");
    const WatchRoom internal = roomOf(R"({"episode_index":4})");
    QList<WatchRoomTranslationOption> cached{
        WatchRoomTranslationOption::fromJson(Json::parse(R"({"episode":7,"episode_count":12})"))};
    EXPECT_EQ(episodeCount(voice, 24, cached), 24);
    EXPECT_EQ(episodeCount(voice, 0, cached), 12);
    EXPECT_EQ(episodeCount(voice, 0, {}), 5);
    EXPECT_EQ(episodeCount(internal, 0, cached), 0);
}

}  // namespace
}  // namespace quorvinel
