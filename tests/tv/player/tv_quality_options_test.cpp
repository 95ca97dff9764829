// The TV player's pure rules: quality options from a master playlist, the
// default and fallback choices, the rail's index mapping and the test switch.
#include "core/app_language.h"
#include "core/texts/translate.h"
#include "core/titles/anime_details.h"
#include "support/qt_printers.h"
#include "tv/player/tv_episode_rail.h"
#include "tv/player/tv_player_test_switch.h"
#include "tv/player/tv_quality_options.h"

#include <gtest/gtest.h>

namespace quorvinel::tv {
namespace {

class TvQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        setLastTvQualityKey({});
    }
    void TearDown() override {
        setLastTvQualityKey({});
        setAppLanguageSource({});
    }
};

TvQualityOption plainOption(int height) {
    return {QString::number(height) + u'p', QStringLiteral("https://m.test/%1/index.m3u8").arg(height), height, false};
}
TvQualityOption autoOption() {
    return {QStringLiteral("Авто"), QStringLiteral("https://m.test/master.m3u8"), std::nullopt, true};
}
QList<TvQualityOption> ladder(std::initializer_list<int> heights) {
    QList<TvQualityOption> options;
    for (int h : heights) options << plainOption(h);
    options << autoOption();
    return options;
}
QString labelOf(const std::optional<TvQualityOption>& option) { return option ? option->label : QStringLiteral("none"); }

TEST_F(TvQualityTest, AMasterGivesSortedVariantsOnceEachWithAutoLast) {
    const QString body = QStringLiteral(
        "#EXTM3U\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\n1080/index.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\r\n\r\n# a comment\r\n360/index.m3u8\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2500000,RESOLUTION=1280x720\nhttps://other.test/720.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=100000\naudio/index.m3u8\n"
        "orphan.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=5100000,RESOLUTION=1920x1080\n1080/index.m3u8\n");
    const QUrl master(QStringLiteral("https://m.test/ep1/master.m3u8"));
    const QList<TvQualityOption> options = parseTvQualityOptions(body, master);
    QStringList labels, urls;
    for (const TvQualityOption& option : options) {
        labels << option.label;
        urls << option.url;
    }
    EXPECT_EQ(labels, (QStringList{"360p", "720p", "1080p", "Поток", "Авто"}));
    EXPECT_EQ(urls, (QStringList{"https://m.test/ep1/360/index.m3u8", "https://other.test/720.m3u8",
                                 "https://m.test/ep1/1080/index.m3u8", "https://m.test/ep1/audio/index.m3u8",
                                 master.toString()}));
    EXPECT_TRUE(options.last().isAuto);
    EXPECT_EQ(tvQualityKey(options[0]), QStringLiteral("360"));
    EXPECT_EQ(tvQualityKey(options[3]), QStringLiteral("поток"));
    EXPECT_EQ(tvQualityKey(options[4]), QStringLiteral("auto"));
}

TEST_F(TvQualityTest, TheDefaultFollowsTheRememberedKeyThenTheSetting) {
    struct Case {
        QList<TvQualityOption> options;
        QString remembered;
        QString setting;
        QString expected;
    };
    const Case cases[] = {
        {ladder({360, 720, 1080}), "", "auto", "1080p"},
        {ladder({360, 720}), "", "480", "720p"},
        {ladder({360}), "", "480", "360p"},
        {ladder({360, 720, 1080}), "auto", "480", "Авто"},
        {ladder({360, 720, 1080}), "720", "auto", "720p"},
        {ladder({360, 1080}), "720", "auto", "1080p"},
        {{autoOption()}, "", "720", "Авто"},
        {{}, "", "auto", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelOf(defaultTvQuality(c.options, c.remembered, c.setting)), c.expected)
            << c.remembered.toStdString() << " / " << c.setting.toStdString();
    }
}

TEST_F(TvQualityTest, ThePreferredOptionWinsAndAPickIsRememberedForTheRun) {
    const QList<TvQualityOption> options = ladder({360, 720, 1080});
    EXPECT_EQ(labelOf(chooseTvQuality(options, plainOption(720), "auto")), QStringLiteral("720p"));
    setLastTvQualityKey(QStringLiteral("auto"));
    EXPECT_EQ(labelOf(chooseTvQuality(options, std::nullopt, "1080")), QStringLiteral("Авто"));
}

TEST_F(TvQualityTest, AFailedQualityStepsDownOnce) {
    const QList<TvQualityOption> options = ladder({360, 720, 1080});
    struct Case {
        std::optional<TvQualityOption> failed;
        QString current;
        QString expected;
    };
    const Case cases[] = {
        {plainOption(1080), "", "720p"},
        {plainOption(720), "", "360p"},
        {plainOption(360), "", "none"},
        {autoOption(), "", "360p"},  // the first of 720p or less
        {std::nullopt, plainOption(720).url, "360p"},
        {std::nullopt, plainOption(360).url, "720p"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelOf(pickFallbackQuality(options, c.failed, c.current)), c.expected) << labelOf(c.failed).toStdString();
    }
    EXPECT_EQ(labelOf(pickFallbackQuality({autoOption()}, autoOption(), {})), QStringLiteral("none"));
}

TEST_F(TvQualityTest, OptionsComeBackWholeFromTheSourceCache) {
    QList<TvQualityOption> options = ladder({360, 1080});
    options << TvQualityOption{"Поток", "https://m.test/a", {}, false};
    for (const TvQualityOption& option : options) {
        EXPECT_EQ(tvQualityOptionFrom(toQualityVariant(option)), option) << option.label.toStdString();
    }
}

AnimeEpisodeLink episode(const QString& title, const QString& link) { return {title, link}; }

TEST(TvEpisodeRailTest, TrailersAreLeftOutAndIndexesMapBetweenTheLists) {
    AnimeDetails::Fields fields;
    fields.id = 5;
    fields.episodes = {
        episode("Трейлер", "https://m.test/trailers/a.m3u8"),  // 0
        episode("1 серия", "https://m.test/ep1.m3u8"),         // 1
        episode("Трейлер", "https://m.test/t2.m3u8"),          // 2 (by title)
        episode("2 серия", "https://m.test/ep2.m3u8"),         // 3
        episode("1 серия", "https://m.test/media/trailers/x"), // 4 (by link)
        episode("3 серия", "https://m.test/ep3.m3u8"),         // 5
    };
    const TvEpisodeRail rail{AnimeDetails(fields)};
    EXPECT_EQ(rail.sourceIndexes(), (QList<int>{1, 3, 5}));

    struct Case {
        std::optional<int> initial;
        int expected;
    };
    const Case cases[] = {{std::nullopt, 0}, {-1, 0}, {3, 1}, {5, 2}, {2, 2}, {0, 0}, {99, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(rail.initialRailIndex(c.initial), c.expected) << c.initial.value_or(-100);
    }
    EXPECT_EQ(rail.sourceIndexOf(1), 3);
    EXPECT_EQ(rail.sourceIndexOf(7), 5);

    AnimeDetails::Fields trailersOnly;
    trailersOnly.episodes = {episode("Трейлер", "https://m.test/trailers/a")};
    EXPECT_TRUE(TvEpisodeRail{AnimeDetails(trailersOnly)}.isEmpty());
}

// The three shapes of a list with a trailer, the bad indexes, and a record
// replaced after the rail was built.
TEST(PlayableIndex, TrailerPlacesBadIndexesAndAReplacedRecord) {
    const AnimeEpisodeLink trailer = episode("Трейлер", "https://m.test/trailers/t.m3u8");
    const AnimeEpisodeLink e1 = episode("1 серия", "https://m.test/ep1.m3u8");
    const AnimeEpisodeLink e2 = episode("2 серия", "https://m.test/ep2.m3u8");
    const AnimeEpisodeLink e3 = episode("3 серия", "https://m.test/ep3.m3u8");
    const auto titleOf = [](QList<AnimeEpisodeLink> episodes) {
        AnimeDetails::Fields fields;
        fields.id = 9;
        fields.episodes = std::move(episodes);
        return AnimeDetails(fields);
    };
    struct Row {
        QList<AnimeEpisodeLink> list;
        std::optional<int> requested;
        int expected;
    };
    const Row rows[] = {
        {{trailer, e1, e2, e3}, 2, 1}, {{trailer, e1, e2, e3}, 3, 2}, {{trailer, e1, e2, e3}, 0, 0},
        {{e1, e2, trailer}, 2, 1},     {{e1, trailer, e2}, 1, 1},     {{e1, e2, e3}, std::nullopt, 0},
        {{e1, e2, e3}, -5, 0},         {{e1, e2, e3}, 99, 2},         {{trailer}, 0, 0},
        {{}, 3, 0},
    };
    for (const Row& row : rows) {
        const AnimeDetails anime = titleOf(row.list);
        EXPECT_EQ(TvEpisodeRail(anime).initialRailIndex(row.requested, anime), row.expected)
            << row.list.size() << " " << row.requested.value_or(-100);
    }
    // The screen's record gained two trailers in front after the rail was
    // built: index 3 of the new list is episode 2, found by title and link.
    const TvEpisodeRail rail(titleOf({e1, e2, e3}));
    const AnimeDetails replaced = titleOf({trailer, trailer, e1, e2, e3});
    EXPECT_EQ(rail.railIndexForSourceIndex(3, replaced), 1);
    EXPECT_EQ(rail.railIndexForSourceIndex(3), 2) << "the rail's own record gives another answer";
    EXPECT_EQ(rail.railIndexForSourceIndex(0, replaced), 0) << "a trailer falls to the number itself";
}

TEST(TvPlayerTestSwitchTest, TheSwitchNamesATitleAndOptionallyAnEpisode) {
    struct Case {
        QString argument;
        std::optional<qint64> id;
        std::optional<int> index;
    };
    const Case cases[] = {
        {"--quorvinel-test-open-tv-player=1042", 1042, std::nullopt},
        {"--quorvinel-test-open-tv-player=1042:3", 1042, 3},
        {"--quorvinel-test-open-tv-player=0", std::nullopt, std::nullopt},
        {"--quorvinel-test-open-tv-player=abc", std::nullopt, std::nullopt},
        {"--quorvinel-test-open-tv-player=7:x", std::nullopt, std::nullopt},
        {"--other=7", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TvPlayerTestOpen> parsed = parseTvPlayerTestOpenSwitch({QStringLiteral("app"), c.argument});
        ASSERT_EQ(parsed.has_value(), c.id.has_value()) << c.argument.toStdString();
        if (!parsed) continue;
        EXPECT_EQ(parsed->animeId, *c.id);
        EXPECT_EQ(parsed->episodeIndex, c.index);
    }
}

}  // namespace
}  // namespace quorvinel::tv
