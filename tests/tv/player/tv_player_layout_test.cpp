// The TV player's geometry and texts: control bar classes, labels and the
// icon-only rule, the screen's metrics, the next-episode panel, times,
// digits, episode labels and the number search.
#include "core/app_language.h"
#include "core/service_reset.h"
#include "player/engine/episode_video_controller.h"
#include "support/qt_printers.h"
#include "tv/player/tv_episode_labels.h"
#include "tv/player/tv_player_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;

class TvPlayerTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
    }
    void TearDown() override {
        setAppLanguageSource({});
        resetServicesForTesting();
    }
    static TvEpisodeRail rail(const QList<AnimeEpisodeLink>& episodes) {
        AnimeDetails::Fields fields;
        fields.id = 5;
        fields.title = QStringLiteral("Тайтл");
        fields.episodes = episodes;
        return TvEpisodeRail(AnimeDetails(fields));
    }
    static TvEpisodeRail numbered(int count) {
        QList<AnimeEpisodeLink> episodes;
        for (int n = 1; n <= count; ++n) episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(n), QStringLiteral("l%1").arg(n)};
        return rail(episodes);
    }
};

TEST(TvControlBarTest, WidthClassesFollowTheBoundaries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double width;
        TvControlBarClass cls;
    } cases[] = {{1180, TvControlBarClass::Wide},   {1179.9, TvControlBarClass::Compact},
                 {920, TvControlBarClass::Compact}, {919, TvControlBarClass::Narrow},
                 {560, TvControlBarClass::Narrow},  {559, TvControlBarClass::Tiny},
                 {0, TvControlBarClass::Tiny},      {nan, TvControlBarClass::Tiny},
                 {-5, TvControlBarClass::Tiny}};
    for (const auto& c : cases) EXPECT_EQ(tvControlBarClassFor(c.width), c.cls) << c.width;
}

TEST_F(TvPlayerTextsTest, NarrowLabelsAt900WithoutANextEpisode) {
    const TvControlBarClass cls = tvControlBarClassFor(900);
    const auto withQuality = tvControlBarLabels(cls, {false, false, true, QStringLiteral("720p"), false});
    const std::array<QString, 7> expected{QStringLiteral("Пред."), QStringLiteral("-10"), QStringLiteral("Старт"),
                                          QStringLiteral("+10"),   QStringLiteral("Финал"), QStringLiteral("720p"),
                                          QStringLiteral("Экран")};
    EXPECT_EQ(withQuality, expected);
    const auto noChoice = tvControlBarLabels(cls, {true, true, false, QStringLiteral("720p"), true});
    EXPECT_EQ(noChoice[2], QStringLiteral("Пауза"));
    EXPECT_EQ(noChoice[4], QStringLiteral("След."));
    EXPECT_EQ(noChoice[5], QStringLiteral("Качество"));
    EXPECT_EQ(noChoice[6], QStringLiteral("Окно"));
    const auto wide = tvControlBarLabels(TvControlBarClass::Wide, {false, true, true, QStringLiteral("1080p"), true});
    EXPECT_EQ(wide[0], QStringLiteral("Предыдущая"));
    EXPECT_EQ(wide[2], QStringLiteral("Смотреть"));
    EXPECT_EQ(wide[5], QStringLiteral("Качество: 1080p"));
    EXPECT_EQ(wide[6], QStringLiteral("Обычный режим"));
}

TEST(TvControlBarTest, ButtonWidthsAndTheAllOrNothingIconRule) {
    // Short labels keep the class minimum; long ones grow by the padding.
    EXPECT_EQ(tvControlButtonWidth(10, TvControlBarClass::Wide), 136);
    EXPECT_EQ(tvControlButtonWidth(200, TvControlBarClass::Wide), 2 * 16 + 22 + 8 + 200 + 4);
    EXPECT_EQ(tvControlButtonWidth(100, TvControlBarClass::Compact), 2 * 12 + 20 + 6 + 100 + 4);
    EXPECT_EQ(tvControlButtonWidth(100, TvControlBarClass::Tiny), 2 * 8 + 18 + 4 + 100 + 4);
    EXPECT_EQ(tvControlButtonWidth(std::nan(""), TvControlBarClass::Narrow), 112);
    // Seven 136 buttons and six 12 gaps are 1024: they fit 1180 − 36.
    std::array<double, 7> widths;
    widths.fill(136);
    EXPECT_FALSE(tvControlBarIconsOnly(widths, TvControlBarClass::Wide, 1180));
    widths[3] = 260;  // 1148 > 1144
    EXPECT_TRUE(tvControlBarIconsOnly(widths, TvControlBarClass::Wide, 1180));
    widths.fill(74);
    EXPECT_TRUE(tvControlBarIconsOnly(widths, TvControlBarClass::Tiny, 0));
    // Measured in the bar's font, labels of the tiny class never fit 400.
    std::array<double, 7> measured{};
    const auto labels = tvControlBarLabels(TvControlBarClass::Tiny, {});
    for (int i = 0; i < 7; ++i) measured[i] = measureTvControlButtonWidth(labels[i], TvControlBarClass::Tiny);
    EXPECT_TRUE(tvControlBarIconsOnly(measured, TvControlBarClass::Tiny, 400));
}

TEST(TvControlBarTest, ProgressIsClampedAndEmptyWithoutADuration) {
    EXPECT_DOUBLE_EQ(tvControlBarProgress(30'000, 60'000), 0.5);
    EXPECT_DOUBLE_EQ(tvControlBarProgress(90'000, 60'000), 1.0);
    EXPECT_DOUBLE_EQ(tvControlBarProgress(-5'000, 60'000), 0.0);
    EXPECT_DOUBLE_EQ(tvControlBarProgress(5'000, 0), 0.0);
    EXPECT_DOUBLE_EQ(tvControlBarProgress(5'000, -1), 0.0);
}

TEST(TvPlayerMetricsTest, CompactFlagAndRailWidth) {
    EXPECT_FALSE(isCompactPlayerLayout(1920, 1080));
    EXPECT_TRUE(isCompactPlayerLayout(999, 1080));
    EXPECT_TRUE(isCompactPlayerLayout(1920, 559));
    EXPECT_TRUE(isCompactPlayerLayout(std::nan(""), 1080));
    const struct {
        double width;
        bool compact;
        double rail;
    } cases[] = {{1920, false, 318}, {1000, false, 280}, {1300, false, 292.5}, {400, true, 108}, {300, true, 96},
                 {600, true, 162},   {1200, true, 258},  {800, true, 196},     {900, true, 220}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(railWidthFor(c.width, 500, c.compact), c.rail) << c.width;
}

TEST(TvPlayerMetricsTest, PlaybackTimesAndSeekClamp) {
    const struct {
        qint64 ms;
        const char* text;
    } times[] = {{0, "00:00"}, {(59 * 60 + 59) * 1000 + 999, "59:59"}, {3600'000, "01:00:00"}, {3723'000, "01:02:03"}};
    for (const auto& t : times) EXPECT_EQ(formatTvPlaybackTime(t.ms), QString::fromLatin1(t.text));
    using player::Micros;
    EXPECT_EQ(player::clampSeekTarget(25min, 24min), Micros(24min) - Micros(3200ms));
    EXPECT_EQ(player::clampSeekTarget(10s, Micros(0)), Micros(10s));
    EXPECT_EQ(player::clampSeekTarget(-5s, 24min), Micros(0));
    EXPECT_EQ(player::clampSeekTarget(3s, 2s), Micros(0));
}

TEST(TvPlayerMetricsTest, TypedDigits) {
    EXPECT_EQ(episodeNumberDigits(QStringLiteral("123456")), QStringLiteral("12345"));
    EXPECT_EQ(episodeNumberDigits(QStringLiteral("a1b2")), QStringLiteral("12"));
    EXPECT_EQ(episodeNumberDigits(QStringLiteral("серия")), QString());
}

TEST(TvCountdownPanelTest, GeometryOnTheFourScreens) {
    const struct {
        double w, h;
        double panel, inset, content, column, ring, button, gap;
        bool stacked, compactButtons;
    } cases[] = {
        {800, 480, 640, 20, 600, 168, 108, 58, 24, false, false},
        {1280, 720, 780, 28, 724, 198, 128, 64, 32, false, false},
        {1920, 1080, 780, 28, 724, 198, 128, 64, 32, false, false},
        {400, 300, 372, 14, 344, 104, 76, 46, 12, false, true},
        {320, 240, 292, 14, 264, 264, 88, 52, 0, true, false},
    };
    for (const auto& c : cases) {
        const TvCountdownPanelGeometry g = tvCountdownPanelGeometry(c.w, c.h);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(g.panelWidth, c.panel);
        EXPECT_EQ(g.inset, c.inset);
        EXPECT_EQ(g.contentWidth, c.content);
        EXPECT_EQ(g.columnWidth, c.column);
        EXPECT_EQ(g.ringSize, c.ring);
        EXPECT_EQ(g.buttonHeight, c.button);
        EXPECT_EQ(g.columnGap, c.gap);
        EXPECT_EQ(g.stacked, c.stacked);
        EXPECT_EQ(g.compactButtons, c.compactButtons);
    }
    // Nonsense sizes give the smallest panel, never a negative one.
    const TvCountdownPanelGeometry nan = tvCountdownPanelGeometry(std::nan(""), 0);
    EXPECT_EQ(nan.cls, TvCountdownPanelClass::Tiny);
    EXPECT_EQ(nan.panelWidth, 280);
    EXPECT_GE(nan.contentWidth, 0);
}

TEST_F(TvPlayerTextsTest, EpisodeTitlesAndNumberLabels) {
    const TvEpisodeRail r = rail({{"12-13", "a"}, {"5", "b"}, {"Фильм", "c"}, {"", "d"}});
    EXPECT_EQ(tvEpisodeTitle(r, 0), QStringLiteral("Серии 12-13"));
    EXPECT_EQ(tvEpisodeNumberLabel(r, 0), QStringLiteral("12-13"));
    EXPECT_EQ(tvEpisodeTitle(r, 1), QStringLiteral("Серия 5"));
    EXPECT_EQ(tvEpisodeNumberLabel(r, 1), QStringLiteral("5"));
    EXPECT_EQ(tvEpisodeTitle(r, 2), QStringLiteral("Фильм"));
    EXPECT_EQ(tvEpisodeTitle(r, 9), QString());
    EXPECT_EQ(tvEpisodeNumberLabel(r, -1), QString());
}

TEST_F(TvPlayerTextsTest, SubtitleLeavesOutARedundantName) {
    const struct {
        const char* name;
        const char* title;
        bool redundant;
    } cases[] = {{"5 серия", "Серия 5", true}, {"серия 5", "Серия 5", true}, {"Финал", "Серия 5", false},
                 {"", "Серия 5", true},        {"5", "5", true},             {"Глава 5", "Часть 5", false},
                 {"5 серия", "Серия 6", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isEpisodeNameRedundant(QString::fromUtf8(c.name), QString::fromUtf8(c.title)), c.redundant) << c.name;
    }
    const TvEpisodeRail r = numbered(3);
    EXPECT_EQ(tvEpisodeSubtitle(r, 1), QStringLiteral("2 серия"));
    EXPECT_EQ(tvEpisodeSubtitle(r, 7), QStringLiteral("3 серия"));  // clamped
    EXPECT_EQ(tvEpisodeSubtitle(rail({}), 0), QStringLiteral("TV-плеер Quorvinel"));
    EXPECT_EQ(tvEpisodeTitleWithName(r, 5), QStringLiteral("TV-плеер Quorvinel"));
}

TEST_F(TvPlayerTextsTest, NumberSearch) {
    const TvEpisodeRail twelve = numbered(12);
    const TvEpisodeRail ranges = rail({{"1-2", "a"}, {"3", "b"}});
    const struct {
        const TvEpisodeRail* rail;
        const char* typed;
        std::optional<int> found;
    } cases[] = {
        {&twelve, "1", 0},        // the exact number before 10, 11, 12
        {&twelve, "0", 9},        // no episode 0: the first holding a 0
        {&twelve, "12", 11},      {&twelve, "99", std::nullopt},
        {&twelve, "", std::nullopt}, {&twelve, "abc", std::nullopt},
        {&ranges, "2", 0},        {&ranges, "3", 1},
        {&twelve, "1a2", 11},     // letters are dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findTvEpisodeBySearch(*c.rail, QString::fromUtf8(c.typed)), c.found) << c.typed;
    }
    EXPECT_EQ(findTvEpisodeBySearch(rail({}), QStringLiteral("1")), std::nullopt);
}

}  // namespace
}  // namespace quorvinel::tv
