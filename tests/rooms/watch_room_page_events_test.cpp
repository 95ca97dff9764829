// The readers of the room page's payloads, the ad words and the position
// rules, as tables.

#include "rooms/kodik/watch_room_page_events.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

Json js(const char* text) { return parseJson(QString::fromUtf8(text)); }

TEST(WatchRoomPageReaders, NumbersFromNumbersTextsAndMaps) {
    struct Case {
        const char* payload;
        std::optional<double> position, duration, volume, speed;
    };
    const std::optional<double> none;
    const Case cases[] = {
        {"12.5", 12.5, none, 12.5, 12.5},
        {"\"1,5\"", 1.5, none, 1.5, 1.5},
        {"\" 7 \"", 7, none, 7, 7},
        {"\"abc\"", none, none, none, none},
        {"null", none, none, none, none},
        {"[1]", none, none, none, none},
        {"{\"time\":\"bad\",\"current_time\":\"3,25\",\"total\":\"1440\"}", 3.25, 1440, none, none},
        {"{\"seconds\":4,\"time\":9,\"duration\":0}", 4, 0, none, none},
        {"{\"currentTime\":5,\"total_time\":60}", 5, 60, none, none},
        {"{\"level\":0.4}", none, none, 0.4, none},
        {"{\"value\":\"0,8\",\"volume\":\"x\"}", none, none, 0.8, 0.8},
        {"{\"speed\":\"1,25\",\"value\":2}", none, none, 2, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const Json v = js(c.payload);
        EXPECT_EQ(readPosition(v), c.position);
        EXPECT_EQ(readDuration(v), c.duration);
        EXPECT_EQ(readVolume(v), c.volume);
        EXPECT_EQ(readSpeed(v), c.speed);
    }
    // An infinite duration is no duration.
    EXPECT_EQ(pagePayloadNumber(Json(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(pagePayloadNumber(js("\"inf\"")), std::nullopt);
}

TEST(WatchRoomPageReaders, MutedFlags) {
    struct Case {
        const char* payload;
        std::optional<bool> muted;
    };
    const Case cases[] = {
        {"{\"muted\":true}", true},       {"{\"is_muted\":\"on\"}", true}, {"{\"mute\":\" YES \"}", true},
        {"{\"muted\":\"0\"}", false},     {"{\"mute\":\"off\"}", false},   {"{\"muted\":\"maybe\"}", std::nullopt},
        {"{\"muted\":false,\"mute\":true}", false},                        {"true", std::nullopt},
        {"{\"volume\":1}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(readMuted(js(c.payload)), c.muted) << c.payload;
}

TEST(WatchRoomPageReaders, EpisodeAndTranslation) {
    struct Case {
        const char* payload;
        std::optional<qint64> number;
        const char* title;
        const char* link;
        const char* translationId;
        const char* translationTitle;
    };
    const Case cases[] = {
        {"{\"episode\":5,\"title\":\" Пятая \",\"link\":\"\",\"url\":\" //kodik.info/s \"}", 5, "Пятая",
         "//kodik.info/s", "", ""},
        {"{\"episode_number\":\"7\",\"episode_title\":\"Семь\",\"title\":\"x\"}", 7, "Семь", "", "", ""},
        {"{\"episodeNumber\":3.9}", 3, "", "", "", ""},
        {"{\"episode\":{\"number\":\"4\",\"title\":\"Ч\"},\"iframe_url\":\"//a\"}", 4, "Ч", "//a", "", ""},
        {"{\"current_episode\":{\"number\":2,\"title\":\"Две\"}}", 2, "Две", "", "", ""},
        {"{\"episode\":\"x\",\"translation\":{\"id\":\"\",\"kodik_id\":610,\"title\":\"\",\"name\":\" AniDub \"}}",
         std::nullopt, "", "", "610", "AniDub"},
        {"{\"translation_id\":\"1\",\"translation_title\":\"A\",\"translation\":{\"id\":2,\"title\":\"B\"}}",
         std::nullopt, "", "", "1", "A"},
        {"{\"translation\":\"AniDub\"}", std::nullopt, "", "", "", ""},
        {"\"5\"", std::nullopt, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const Json v = js(c.payload);
        EXPECT_EQ(readEpisodeNumber(v), c.number);
        EXPECT_EQ(readEpisodeTitle(v), QString::fromUtf8(c.title));
        EXPECT_EQ(readEpisodeLink(v), QString::fromUtf8(c.link));
        EXPECT_EQ(readTranslationId(v), QString::fromUtf8(c.translationId));
        EXPECT_EQ(readTranslationTitle(v), QString::fromUtf8(c.translationTitle));
    }
}

TEST(WatchRoomPageAds, StartAndEndByWholeWords) {
    struct Case {
        const char* key;
        const char* payload;
        bool start, end;
    };
    const Case cases[] = {
        {"kodik_player_ad_start", "{\"source\":\"preroll_dom\",\"active\":true}", true, false},
        // An end that names the preroll reads as both: the handler asks for the end first.
        {"kodik_player_ad_end", "{\"source\":\"preroll_dom\",\"active\":false}", true, true},
        {"kodik_player_advert_start", "null", true, false},
        {"kodik_player_advertising_start", "null", false, false},  // "advertising" is no ad name word
        {"ad_event", "{\"type\":\"ad_start\"}", true, false},
        {"ad_event", "{\"type\":\"ad_completed\"}", false, true},
        {"kodik_player_preroll", "\"pre-roll\"", true, false},
        {"kodik_player_pre_roll", "{\"state\":\"pre_roll_end\"}", true, true},
        {"adsEvent", "{\"name\":\"adsStart\"}", true, false},
        {"kodik_player_ads", "{\"stage\":\"adBegin\"}", true, false},
        {"kodik_player_video_started", "null", false, true},
        // Names that only contain the letters "ad".
        {"kodik_player_ready", "{\"preroll\":true}", false, false},
        {"watch_room_kodik_ready", "{\"ad_start\":1,\"preroll\":1}", false, false},
        {"kodik_player_loaded", "\"preroll\"", false, false},
        {"kodik_player_download", "\"ad_end\"", false, false},
        {"kodik_player_time_update", "{\"time\":1,\"note\":\"preroll\"}", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const WatchRoomPageMessage m{QString::fromLatin1(c.key), js(c.payload)};
        EXPECT_EQ(isAdStart(m), c.start) << c.payload;
        EXPECT_EQ(isAdEnd(m), c.end) << c.payload;
    }
}

TEST(WatchRoomPageRules, GenericVoiceTitles) {
    for (const char* t : {"", "  ", "Kodik", "ОЗВУЧКА", "Текущая  озвучка", "Авто", "auto", "Kodik • субтитры"})
        EXPECT_TRUE(isGenericVoiceTitle(QString::fromUtf8(t))) << t;
    for (const char* t : {"AniDub", "Озвучка AniLibria", "Автор"}) EXPECT_FALSE(isGenericVoiceTitle(QString::fromUtf8(t))) << t;
}

TEST(WatchRoomPageRules, NaturalAdvance) {
    struct Case {
        double elapsed, step;
        bool natural;
    };
    const Case cases[] = {
        {1.0, 1.0, true},  {1.0, 3.2, true},   {1.0, 3.25, false}, {1.0, 4.0, false}, {0.15, 0.5, false},
        {0.2, 0.5, true},  {0.2, 2.79, true},  {0.2, 2.8, false},  {3.99, 10, true},  {4.0, 1.0, false},
        {1.0, 0.12, false}, {1.0, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isNaturalAdvance(c.elapsed, c.step), c.natural) << c.elapsed << " " << c.step;
}

TEST(WatchRoomPageRules, PrerollRestartAndReset) {
    PagePositionContext playing;
    playing.voiceRoom = true;
    playing.roomPlaying = true;
    playing.livePosition = 40;
    playing.roomPosition = 38;
    EXPECT_TRUE(looksLikePrerollRestart(playing, 0.4));
    EXPECT_FALSE(looksLikePrerollRestart(playing, 2.6));
    EXPECT_FALSE(looksLikePrerollRestart(playing, std::numeric_limits<double>::quiet_NaN()));

    PagePositionContext paused = playing;
    paused.roomPlaying = false;
    EXPECT_FALSE(looksLikePrerollRestart(paused, 0.4));
    paused.lastActionAdHold = true;
    EXPECT_TRUE(looksLikePrerollRestart(paused, 0.4));

    PagePositionContext early = playing;
    early.livePosition = 6;
    early.roomPosition = 5;
    EXPECT_FALSE(looksLikePrerollRestart(early, 0.4)) << "the episode was not far on yet";

    // During a hold at 40 s anything below 37 s is still the ad.
    PagePositionContext held = playing;
    held.adHold = true;
    held.adHoldPosition = 40;
    EXPECT_TRUE(looksLikePrerollRestart(held, 36.9));
    EXPECT_FALSE(looksLikePrerollRestart(held, 37.1));
    EXPECT_FALSE(looksLikeReset(held, 0.4, 40)) << "no reset during a hold";

    struct Case {
        double x, previous;
        bool reset;
    };
    const Case cases[] = {
        {0.4, 40, true}, {30, 40, true}, {33, 40, false}, {20, 40, true}, {39, 40, false},
    };
    for (const Case& c : cases) EXPECT_EQ(looksLikeReset(playing, c.x, c.previous), c.reset) << c.x << " " << c.previous;

    PagePositionContext seekLike = playing;
    seekLike.lastActionSeekLike = true;
    seekLike.roomPosition = 1;
    seekLike.livePosition = 1;
    EXPECT_FALSE(looksLikeReset(seekLike, 0.5, 9)) << "the leader sought to the start";
    PagePositionContext switching = playing;
    switching.episodeSwitching = true;
    EXPECT_FALSE(looksLikeReset(switching, 0.4, 40));
    PagePositionContext sought = playing;
    sought.leaderSoughtRecently = true;
    EXPECT_FALSE(looksLikeReset(sought, 0.4, 40));
}

}  // namespace
}  // namespace quorvinel
