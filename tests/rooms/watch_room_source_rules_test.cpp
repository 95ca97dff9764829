// What a room's fields open on a member's player, and the follower's rules:
// link cleaning and the Kodik page builders against golden strings, quality
// and voice labels, the option records, the seek and rate rows and the
// internal seek target.

#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_source_rules.h"
#include "rooms/watch_room_translation_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kSourceNaN = std::numeric_limits<double>::quiet_NaN();

const QString kSourceFixed = QStringLiteral(
    "hide_selectors=true&translations=false&hide_controls=true&controls=false&player_controls=false"
    "&hide_buttons=true&hide_play_button=true&play_button=false&hide_share=true&hide_share_button=true&share=false"
    "&only_season=true&autoplay=1&overlay=false&poster=false");

class WatchRoomSourceRulesTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001"); }
    void TearDown() override { qunsetenv("QUORVINEL_KODIK_PARTNER_ID"); }
};

TEST_F(WatchRoomSourceRulesTest, RoomLinksAreCleanedAndTheTitlesQualityPathTakenWhenSafe) {
    const struct {
        const char* in;
        const char* out;
    } links[] = {
        {"[video=//kodik-player.invalid/serial/1/h/720p]", "https://kodik-player.invalid/serial/1/h/720p"},
        {"  \"https://k.test/a\"||https://k.test/b ", "https://k.test/a"},
        {"see video=//k.test/c] more", "https://k.test/c"},
        {"   ", ""},
    };
    for (const auto& c : links) EXPECT_EQ(normalizeRoomLink(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(roomLinkQuality("https://k.test/serial/1/h/1080P/"), "1080p");
    EXPECT_EQ(roomLinkQuality("//k.test/serial/1/h/720p?x=1"), "720p");
    EXPECT_EQ(roomLinkQuality("https://k.test/serial/1/h/999p"), "");

    const QString title = QStringLiteral("https://other.test/serial/1/t/1080p");
    EXPECT_EQ(preferTitleQuality("https://k.test/serial/1/h/480p?x=1", title), "https://k.test/serial/1/t/1080p?x=1")
        << "the room's host and query on the title's quality path";
    EXPECT_EQ(preferTitleQuality("https://k.test/serial/1/h/480p?season=1", title),
              "https://k.test/serial/1/h/480p?season=1");
    EXPECT_EQ(preferTitleQuality("https://k.test/serial/1/h/1080p", title), "https://k.test/serial/1/h/1080p");
    EXPECT_EQ(preferTitleQuality("", "//other.test/x"), "https://other.test/x");
    EXPECT_EQ(preferTitleQuality("not a link", title), title);

    WatchRoom room;
    room.kodikUrl = QStringLiteral(" //k.test/s/480p ");
    EXPECT_EQ(baseRoomLink(room, QString()), "https://k.test/s/480p");
    room.sourceUrl = QStringLiteral("https://k.test/source/480p");
    EXPECT_EQ(baseRoomLink(room, "https://t.test/s/720p"), "https://k.test/s/720p");
}

TEST_F(WatchRoomSourceRulesTest, TheKodikPageBuildersSetAndDropTheirKeysInPlace) {
    const QString link = QStringLiteral("//kodik-player.invalid/serial/7/abc/720p?uid=old&continue=1&x=a%20b&time=9");
    const QString head = QStringLiteral("https://kodik-player.invalid/serial/7/abc/720p?uid=qv0001&x=a+b&") + kSourceFixed;
    EXPECT_EQ(kodikLinkFor(link, 2, "AUTO", " 610 "), head + "&only_translations=610&episode=3");
    EXPECT_EQ(kodikLinkFor(link, -1, "720p", ""), head + "&quality=720p") << "episode −1 leaves it unset";
    EXPECT_EQ(roomKodikPageLink(link, 2, "1080p", "610"), head + "&only_translations=610&quality=1080p&episode=3");
    EXPECT_EQ(roomKodikPageLink(link + "&quality=480p&episode=9", 0, "  ", ""),
              "https://kodik-player.invalid/serial/7/abc/720p?uid=qv0001&x=a+b&episode=1&" + kSourceFixed)
        << "a blank label removes the quality; the episode keeps its place";
    EXPECT_EQ(kodikLinkFor("https://kodik-player.invalid?x=1", 0, "Авто", ""),
              "https://kodik-player.invalid/?x=1&uid=qv0001&" + kSourceFixed + "&episode=1");
    EXPECT_EQ(kodikLinkFor("not a link", 0, "720p", "1"), "not a link");
    EXPECT_EQ(kodikLinkFor("  ", 0, "720p", "1"), "");

    for (const char* label : {"", "  ", "AUTO", "auto", "Авто", "АВТО"})
        EXPECT_EQ(normalizeQualityLabel(QString::fromUtf8(label)), "Авто") << label;
    EXPECT_EQ(normalizeQualityLabel(" 720p "), "720p");
}

TEST_F(WatchRoomSourceRulesTest, SourcesKeysAndTheLinksThatMayReachAPlayer) {
    WatchRoom room;
    room.id = QStringLiteral("r1");
    room.episodeIndex = 3;
    room.sourceUrl = QStringLiteral(" https://v.test/s.m3u8 ");
    EXPECT_EQ(internalSourceUrl(room), "https://v.test/s.m3u8");
    room.episodeUrl = QStringLiteral("https://v.test/e4.m3u8");
    EXPECT_EQ(internalSourceUrl(room), "https://v.test/e4.m3u8");
    EXPECT_TRUE(roomSourceKey(room).startsWith("r1|3|"));
    EXPECT_EQ(roomSourceKey(room), roomSourceKey(room, 3, " https://v.test/e4.m3u8"));
    EXPECT_NE(roomSourceKey(room), roomSourceKey(room, 3, "https://v.test/e5.m3u8"));

    for (const char* url : {"https://v.test/a.m3u8", "http://127.0.0.1:9/a.mp4"}) EXPECT_TRUE(isRoomMediaUrl(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "//v.test/a", "rtmp://v.test/a", "nonsense"})
        EXPECT_FALSE(isRoomMediaUrl(url)) << url;
    EXPECT_TRUE(isRoomPlayerPageUrl("https://kodik-player.invalid/serial/1"));
    EXPECT_TRUE(isRoomPlayerPageUrl("https://a.kodik-player.invalid/serial/1"));
    // Plain http on a loopback name (the demo's player), never elsewhere.
    const QByteArray fragments = qgetenv("QUORVINEL_KODIK_HOST_FRAGMENTS");
    qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-player.invalid,kodik-standin.localhost");
    EXPECT_TRUE(isRoomPlayerPageUrl("http://player.kodik-standin.localhost:9/seria/1/demo-1/720p"));
    EXPECT_FALSE(isRoomPlayerPageUrl("http://player.kodik-standin.localhost.evil.test/seria/1"));
    if (fragments.isEmpty()) qunsetenv("QUORVINEL_KODIK_HOST_FRAGMENTS");
    else qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", fragments);
    for (const char* url : {"http://kodik-player.invalid/serial/1", "https://kodik-player.invalid.evil.test/s",
                            "https://evil.test/?kodik-player.invalid", "data:text/html,x"})
        EXPECT_FALSE(isRoomPlayerPageUrl(url)) << url;
}

TEST_F(WatchRoomSourceRulesTest, OptionRecordsLabelsAndIdentity) {
    const WatchRoomTranslationOption sub = WatchRoomTranslationOption::fromJson(Json::parse(
        R"({"id":" 5 ","name":"Озвучка","type":"SUB","episodes_count":"12","link":" https://k.test/5 ",
            "quality":"720p","is_current":1,"provisional":"1","episode":"3"})"));
    EXPECT_EQ(sub.translationId, "5");
    EXPECT_EQ(sub.title, "Озвучка");
    EXPECT_TRUE(sub.isSubtitles());
    EXPECT_EQ(sub.episode, 3);
    EXPECT_EQ(sub.episodeCount, 12);
    EXPECT_EQ(sub.sourceUrl, "https://k.test/5");
    EXPECT_EQ(sub.qualityLabel, "720p");
    EXPECT_TRUE(sub.isCurrent);
    EXPECT_TRUE(sub.isProvisional);
    EXPECT_EQ(sub.displayLabel(), "Озвучка · Субтитры");
    EXPECT_EQ(normalizeTranslationLabel(sub.displayLabel()), "озвучка");
    EXPECT_EQ(sub.selectionKey(), "id:sub:5");

    const WatchRoomTranslationOption bare = WatchRoomTranslationOption::fromJson(Json::parse(R"({"title":""})"));
    EXPECT_EQ(bare.translationType, "voice");
    EXPECT_EQ(bare.displayLabel(), "Kodik");
    EXPECT_EQ(bare.selectionKey(), "title:voice:kodik");
    EXPECT_EQ(WatchRoomTranslationOption::fromJson(Json::parse(R"({"translation_title":"A  B","title":"x"})")).selectionKey(),
              "title:voice:a b");

    EXPECT_EQ(normalizeTranslationLabel("  Студия   Стенд • Subtitles "), "студия стенд");
    EXPECT_EQ(normalizeTranslationLabel("AniDub\t·  СУБТИТРЫ"), "anidub");
    EXPECT_EQ(normalizeTranslationLabel("Субтитры"), "субтитры");
}

TEST(WatchRoomFollowerRulesTest, SeekAndRateRows) {
    const struct {
        bool playing;
        double offset;
        bool seek;
    } seeks[] = {
        {false, 0.7, false}, {false, -0.8, true}, {true, 7.9, false}, {true, 8, true},
        {true, -17.9, false}, {true, -18, true}, {true, kSourceNaN, false}, {false, kSourceNaN, false},
    };
    for (const auto& c : seeks) EXPECT_EQ(needsHardSeek(c.playing, false, false, c.offset), c.seek) << c.offset;
    EXPECT_TRUE(needsHardSeek(true, true, false, 0));
    EXPECT_TRUE(needsHardSeek(false, false, true, kSourceNaN));

    const struct {
        double offset;
        double base;
        double rate;
    } rates[] = {
        {2.8, 1, 0.975},   {5.4, 1, 0.9475}, {8, 1, 0.92},   {20, 1, 0.92},     {-5, 1, 1.035},
        {-11.5, 1, 1.0925}, {-18, 1, 1.15},  {-3, 1, 1},     {2.7, 1, 1},       {7.9, 1, 0.921058},
        {-10, 2, 2.079231}, {-10, 3, 3},     {kSourceNaN, 1.5, 1.5}, {-10, kSourceNaN, 1.079231}, {0, 9, 3},
        // Rooms slower than the slowest corrected rate of a 1.0 room: ahead is
        // still slowed, behind still sped up, and never below 0.25.
        {2.8, 0.5, 0.475}, {8, 0.8, 0.72},   {5.4, 0.5, 0.4475}, {-5, 0.5, 0.535}, {8, 0.25, 0.25},
        {3, 0.3, 0.272885}, {-18, 0.25, 0.4},
    };
    for (const auto& c : rates) EXPECT_NEAR(catchUpRate(c.offset, c.base), c.rate, 1e-6) << c.offset << " " << c.base;

    const struct {
        double target;
        double duration;
        double clamped;
    } targets[] = {
        {1439, 1440, 1436.8}, {1000, 1440, 1000}, {-3, 1440, 0}, {5, 2, 0.5}, {1, 2, 1}, {7, 0, 7}, {kSourceNaN, 100, 0},
    };
    for (const auto& c : targets)
        EXPECT_NEAR(clampRoomSeekTarget(c.target, c.duration), c.clamped, 1e-9) << c.target << " " << c.duration;
}

}  // namespace
}  // namespace quorvinel
