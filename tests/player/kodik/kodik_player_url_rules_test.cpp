#include "kodik_test_support.h"

#include "player/kodik/kodik_player_url_rules.h"

#include <gtest/gtest.h>

using quorvinel::KodikPlayerScreenArguments;
using quorvinel::KodikPlayerUrlRules;
using quorvinel::KodikPlaylistItem;
using quorvinel::kodikPlaylistOf;
using quorvinel::test::testTranslation;

namespace {

using Rules = KodikPlayerUrlRules;

Rules rulesFor(KodikPlayerScreenArguments arguments, bool tv = false, std::optional<qint64> episode = {},
               std::optional<qint64> season = {}) {
    auto playlist = kodikPlaylistOf(arguments.translation);
    return Rules(std::move(arguments), std::move(playlist), tv, episode, season);
}

KodikPlayerScreenArguments withTranslation() {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p?uid=abc&only_translations=610";
    arguments.translation = testTranslation();
    return arguments;
}

QString itemText(const std::optional<KodikPlaylistItem>& item) {
    if (!item) return "none";
    return QString("s%1:%2-%3").arg(item->season).arg(item->episode.number).arg(item->episode.end());
}

class KodikPlayerUrlRulesTest : public ::testing::Test {
protected:
    void SetUp() override { quorvinel::test::useTestKodikSettings(); }
};

// ---- playlist -----------------------------------------------------------

using KodikPlayerUrlRulesPlaylist = KodikPlayerUrlRulesTest;

TEST_F(KodikPlayerUrlRulesPlaylist, SeasonsAndEntriesInOrder) {
    QStringList items;
    for (const auto& item : kodikPlaylistOf(testTranslation())) items << itemText(item);
    EXPECT_EQ(items, QStringList({"s1:1-6", "s1:9-12", "s2:1-1", "s2:2-2"}));
    EXPECT_TRUE(kodikPlaylistOf(std::nullopt).isEmpty());
}

TEST_F(KodikPlayerUrlRulesPlaylist, NearestEntry) {
    const Rules rules = rulesFor(withTranslation());
    struct Case {
        std::optional<qint64> episode, season;
        const char* expected;
    };
    const Case cases[] = {
        {7, 1, "s1:1-6"},      // between two entries: the one before
        {10, 1, "s1:9-12"},    // inside a range
        {0, 2, "s2:1-1"},      // no episode: the season's first item
        {{}, {}, "none"},      // neither
        {0, 5, "none"},        // no episode, a season the playlist lacks
        {10, 5, "s1:9-12"},    // a missing season: over all seasons
        {1, 5, "s1:1-6"},      // the first season that holds it
        {7, 5, "s2:2-2"},      // held nowhere: the last item that ends before it
        {2, 2, "s2:2-2"},
        {13, 2, "s2:2-2"},     // past the season's end: its last item
        {30, {}, "s2:2-2"},    // past everything: the last item that ends before
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemText(rules.nearestPlaylistEntry(c.episode, c.season)), c.expected)
            << c.episode.value_or(-1) << "/" << c.season.value_or(-1);
    }
    EXPECT_EQ(itemText(rulesFor({}).nearestPlaylistEntry(1, 1)), "none");
}

TEST_F(KodikPlayerUrlRulesPlaylist, EntryForAnEpisode) {
    const Rules rules = rulesFor(withTranslation());
    EXPECT_EQ(itemText(rules.playlistEntryFor(1, {})), "s1:1-6");
    EXPECT_EQ(itemText(rules.playlistEntryFor(1, 2)), "s2:1-1");
    EXPECT_EQ(itemText(rules.playlistEntryFor(7, 1)), "none");
    EXPECT_EQ(itemText(rules.playlistEntryFor(0, 1)), "none");
}

// ---- query editing ----------------------------------------------------

using KodikPlayerUrlRulesQuery = KodikPlayerUrlRulesTest;

TEST_F(KodikPlayerUrlRulesQuery, Remove) {
    struct Case {
        const char* url;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        // Text form: names compared lower-cased, the fragment kept.
        {"not a link?x=1&UID=2#frag", "uid", "not a link?x=1#frag"},
        {"not a link?UID=2#frag", " uid ", "not a link#frag"},
        {"not a link#frag?uid=1", "uid", "not a link#frag?uid=1"},  // "?" inside the fragment only
        {"not a link?a+b=1&a%20b=2&c=3", "a b", "not a link?c=3"},
        {"not a link?%zz=1&x=2", "%zz", "not a link?x=2"},           // a malformed escape is literal text
        {"not a link?&&x=1&", "y", "not a link?x=1"},
        {"javascript:alert(1)//?uid=1", "uid", "javascript:alert(1)//"},
        {"", "uid", ""},
        {"not a link?uid=1", "  ", "not a link?uid=1"},
        // Parsed form: one value per key, every spelling of the key dropped.
        {"https://kodik-player.invalid/p?a=1&UID=2&b=3&uid=4#top", "uid", "https://kodik-player.invalid/p?a=1&b=3#top"},
        {"https://kodik-player.invalid/p?uid=1", "uid", "https://kodik-player.invalid/p"},
        {"https://kodik-player.invalid/p?a=1&a=2&b=3", "b", "https://kodik-player.invalid/p?a=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::removeQueryParam(c.url, c.key), c.expected) << c.url;
}

TEST_F(KodikPlayerUrlRulesQuery, Set) {
    struct Case {
        const char* url;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"not a link", "episode", "3", "not a link?episode=3"},
        {"not a link?Episode=1&x=2#f", "episode", "3", "not a link?x=2&episode=3#f"},
        {"not a link?x=1", "a b", "c&d", "not a link?x=1&a+b=c%26d"},
        {"not a link", "", "3", "not a link"},
        // Parsed: an existing key holds its place, a new one goes last; the
        // last of repeated values stood in the first one's place.
        {"https://kodik-player.invalid/p?a=1&b=2&a=3", "c", "4", "https://kodik-player.invalid/p?a=3&b=2&c=4"},
        {"https://kodik-player.invalid/p?a=1&b=2", "a", "x y", "https://kodik-player.invalid/p?a=x+y&b=2"},
        {"https://kodik-player.invalid/p#f", "a", "1", "https://kodik-player.invalid/p?a=1#f"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::setQueryParam(c.url, c.key, c.value), c.expected) << c.url;
}

TEST_F(KodikPlayerUrlRulesQuery, CleanLink) {
    struct Case {
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        {"[video=//kodik-player.invalid/serial/1/h/720p?time=50&a=1&continue=1&prioritize_translations=5]",
         "https://kodik-player.invalid/serial/1/h/720p?a=1"},
        {"https://kodik-player.invalid/p?START_FROM=9&auto_translation=1&b=2", "https://kodik-player.invalid/p?b=2"},
        // Not parsed: resume keys stay.
        {"no host?time=50", "no host?time=50"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::cleanPlayerLink(c.link), c.expected) << c.link;
}


// ---- the first URL ----------------------------------------------------------

using KodikPlayerUrlRulesInitial = KodikPlayerUrlRulesTest;

TEST_F(KodikPlayerUrlRulesInitial, Golden) {
    const QString base = "https://kodik-player.invalid/serial/77/hash/720p";
    const QString share = "&hide_share=true&hide_share_button=true&share=false";
    struct Case {
        const char* name;
        QString link;
        bool tv, lock, record, restart;
        std::optional<qint64> episode, season, start, translationId;
        QString expected;
    };
    const Case cases[] = {
        {"tv", base + "?uid=abc&time=50", true, false, false, false, {}, {}, {}, {},
         base + "?uid=abc" + share +
             "&hide_controls=true&controls=false&player_controls=false&hide_buttons=true&hide_play_button=true"
             "&play_button=false&overlay=false&hide_selectors=true&translations=false"},
        {"lock on", base + "?prioritize_translations=5&x=1", false, true, false, false, {}, {}, {}, 610,
         base + "?uid=qv0001&x=1&only_translations=610&translations=false&hide_selectors=true" + share},
        {"lock off without a record", base + "?only_translations=5&x=1", false, false, false, false, 4, 2, 100, 610,
         base + "?uid=qv0001&x=1&episode=4&season=2&prioritize_translations=610&unprioritize_translations=0"
                "&start_from=100" + share},
        {"with a record", base + "?uid=abc&only_season=true&continue=1", false, true, true, false, 10, 1, 200, 611,
         base + "?uid=abc&episode=10&season=1&only_translations=610&translations=false&hide_selectors=true"
                "&only_episode=true&hide_resume_button=true&start_from=200" + share},
        {"restart", base + "?uid=abc&only_season=true&continue=1", false, true, true, true, 10, 1, 200, 611,
         base + "?uid=abc&episode=10&season=1&only_translations=610&translations=false&hide_selectors=true"
                "&only_episode=true&hide_resume_button=true" + share},
        {"moved away", base, false, true, true, false, 7, 1, 200, {},
         base + "?uid=qv0001&episode=1&season=1&only_episode=true&only_translations=610&translations=false"
                "&hide_selectors=true&hide_resume_button=true" + share},
        {"start 2", "https://kodik-player.invalid/p", false, false, false, false, {}, {}, 2, {},
         "https://kodik-player.invalid/p?uid=qv0001" + share},
        {"start 3", "https://kodik-player.invalid/p", false, false, false, false, {}, {}, 3, {},
         "https://kodik-player.invalid/p?uid=qv0001&start_from=3" + share},
        {"text form", "not a link?time=50&uid=zz1&only_translations=5#frag", false, false, false, false, 4, {}, 100,
         610,
         "not a link?time=50&uid=zz1&episode=4&prioritize_translations=610&unprioritize_translations=0"
         "&start_from=100" + share + "#frag"},
        {"text form without uid", "not a link", false, false, false, false, {}, {}, {}, {},
         "not a link?uid=qv0001" + share},
    };
    for (const Case& c : cases) {
        KodikPlayerScreenArguments arguments;
        arguments.playerUrl = c.link;
        arguments.lockTranslation = c.lock;
        if (c.record) arguments.translation = testTranslation();
        arguments.startFromBeginning = c.restart;
        arguments.episode = c.episode;
        arguments.season = c.season;
        arguments.startPositionSeconds = c.start;
        arguments.translationId = c.translationId;
        EXPECT_EQ(rulesFor(arguments, c.tv).initialPlayerUrl(c.link), c.expected) << c.name;
    }
}

// ---- another episode's URL -----------------------------------------------------

using KodikPlayerUrlRulesBuild = KodikPlayerUrlRulesTest;

TEST_F(KodikPlayerUrlRulesBuild, ExplicitLinksWithoutARecord) {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p?time=5&x=1";
    const Rules rules = rulesFor(arguments);
    const QString fallback = "https://kodik-player.invalid/serial/77/hash/720p?x=1";
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, fallback},
        {QString("https://other.example/serial/1"), fallback},
        {QString("https://kodik-player.invalid.evil.example/serial/1"), fallback},  // a name inside another host
        {QString("https://kodik-player.invalid/serial/9/h/720p?start_from=5&y=2"),
         "https://kodik-player.invalid/serial/9/h/720p?y=2"},
        {QString("https://www.kodik-player.invalid/seria/9"), "https://www.kodik-player.invalid/seria/9"},
        {QString("https://kodik-player.invalid/go/elsewhere"), fallback},  // not a player path
        {QString("https://kodik-standin.localhost/serial/1?time=3"), "https://kodik-standin.localhost/serial/1"},
        {QString("javascript:alert(1)//"), fallback},
    };
    for (const auto& [link, expected] : cases) {
        EXPECT_EQ(rules.buildPlayerUrl(link, 3, 1), expected) << link.value_or("none").toStdString();
    }
}

TEST_F(KodikPlayerUrlRulesBuild, FromTheRecordAndTheMarks) {
    const QString composed =
        "https://kodik-player.invalid/serial/77/hash/720p?uid=abc&only_translations=610&season=1&episode=%1"
        "&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true";
    const Rules rules = rulesFor(withTranslation(), false, 11, 1);
    EXPECT_EQ(rules.buildPlayerUrl(std::nullopt, 10, 1), composed.arg(10));
    EXPECT_EQ(rules.buildPlayerUrl(std::nullopt, std::nullopt, std::nullopt), composed.arg(11));  // the marks
    EXPECT_EQ(rules.buildPlayerUrl(std::nullopt, 7, 1), composed.arg(1));  // the nearest entry's first episode
    EXPECT_EQ(rules.buildPlayerUrl(std::nullopt, 2, 2),
              QString(composed).replace("season=1", "season=2").arg(2));
}

}  // namespace
