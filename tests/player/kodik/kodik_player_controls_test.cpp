#include "kodik_test_support.h"

#include "core/ui/narrow_portrait_screen.h"
#include "core/voiceover/voice_progress_labels.h"
#include "player/kodik/screen/kodik_player_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvinel;
using quorvinel::test::entry;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

KodikEpisode titled(qint64 first, qint64 last, QString title) {
    KodikEpisode episode = entry(first, last);
    episode.title = std::move(title);
    return episode;
}

// Season 1: 1..5, the range 6-8, 9..12 and 17; season 2: 1 and 2.
QList<KodikPlaylistItem> playlist() {
    QList<KodikPlaylistItem> items;
    for (qint64 n : {1, 2, 3, 4, 5}) items << KodikPlaylistItem{1, entry(n)};
    items << KodikPlaylistItem{1, titled(6, 8, "Три серии")};
    for (qint64 n : {9, 10, 11, 12}) items << KodikPlaylistItem{1, entry(n)};
    items << KodikPlaylistItem{1, titled(17, 0, "Остров")};
    items << KodikPlaylistItem{2, entry(1)} << KodikPlaylistItem{2, entry(2)};
    return items;
}

QStringList labelsOf(const QList<int>& indexes) {
    const QList<KodikPlaylistItem> items = playlist();
    QStringList out;
    for (const int i : indexes) out << QString::number(items[i].season) + u':' + items[i].episode.rangeLabel();
    return out;
}

KodikWatchProgress progressAt(qint64 position, qint64 duration) {
    KodikWatchProgress progress;
    progress.positionSeconds = position;
    progress.durationSeconds = duration;
    progress.episode = 3;
    progress.season = 1;
    return progress;
}

}  // namespace

TEST(KodikPlayerControls, BottomBarByWidthAndForm) {
    using P = KodikPlayerToolsPlacement;
    const struct {
        bool desktop;
        bool translation;
        double width;
        P placement;
        bool tools, compact, steps, pill, fullScreen;
    } cases[] = {
        {true, true, 1000, P::BottomBar, true, false, true, true, true},
        {true, true, 920, P::BottomBar, true, false, true, true, true},
        {true, true, 919, P::BottomBar, true, true, true, false, true},
        {true, true, 900, P::BottomBar, true, true, true, false, true},
        {true, true, 760, P::BottomBar, true, true, true, false, true},
        {true, true, 759, P::FloatingOverlay, false, true, false, false, true},
        {true, true, 700, P::FloatingOverlay, false, true, false, false, true},
        {true, true, 620, P::FloatingOverlay, false, true, false, false, true},
        {true, true, 619, P::FloatingOverlay, false, true, false, false, false},
        {true, false, 1000, P::BottomBar, true, false, false, true, true},
        {false, true, 1000, P::FloatingOverlay, false, false, true, false, true},
        {false, true, 2400, P::FloatingOverlay, false, false, true, false, true},
        {true, true, kNaN, P::FloatingOverlay, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.desktop ? " desktop" : " phone"));
        const P placement = resolveKodikToolsPlacement(true, c.desktop, false, c.width);
        EXPECT_EQ(placement, c.placement);
        const KodikBottomBarLayout layout = kodikBottomBarLayout(placement, c.desktop, c.translation, c.width);
        EXPECT_EQ(layout.includesTools, c.tools);
        EXPECT_EQ(layout.compactTools, c.compact);
        EXPECT_EQ(layout.showsSteps, c.steps);
        EXPECT_EQ(layout.volumePill, c.pill);
        EXPECT_EQ(layout.showsFullScreen, c.fullScreen);
    }
    EXPECT_EQ(resolveKodikToolsPlacement(false, true, false, 1000), P::Hidden);
    EXPECT_EQ(resolveKodikToolsPlacement(true, true, true, 1920), P::Hidden);
}

TEST(KodikPlayerControls, ShortViewport) {
    const struct {
        double bottom, top, height, width;
        bool isShort;
    } cases[] = {{0, 0, 400, 640, true},   {0, 0, 400, 600, false},  {0, 0, 300, 200, true},
                 {0, 0, 320, 2000, true},  {0, 0, 321, 300, false},  {40, 40, 440, 640, true},
                 {-40, kNaN, 400, 600, false}, {0, 0, 420, 2000, false}, {0, 0, kNaN, 800, true},
                 {0, 0, 800, 0, true},     {0, 0, 800, std::numeric_limits<double>::infinity(), true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isShortPlayerViewport(c.bottom, c.top, c.height, c.width), c.isShort) << c.height << "x" << c.width;
    }
}

TEST(KodikPlayerControls, ClockText) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{-5, "0:00"}, {7, "0:07"}, {59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {100000, "24:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(formatPlayerClock(c.seconds), c.text) << c.seconds;
}

TEST(KodikPlayerControls, SeekSliders) {
    const struct {
        qint64 position, duration;
        std::optional<double> drag;
        double tvMaximum;
        bool tvEnabled;
        double barMaximum;
        const char* left;
        const char* right;
    } cases[] = {
        {10, 0, {}, 40, false, 11, "0:10", "--:--"},
        {0, 0, {}, 1, false, 1, "0:00", "--:--"},
        {0, 1, {}, 1, false, 1, "0:00", "--:--"},
        {86400, 0, {}, 86430, false, 86400, "24:00:00", "--:--"},
        {30, 1500, {}, 1500, true, 1500, "0:30", "25:00"},
        {30, 1500, 12.6, 1500, true, 1500, "0:13", "25:00"},
        {30, 1500, 9000.0, 1500, true, 1500, "25:00", "25:00"},
        {30, 1500, kNaN, 1500, true, 1500, "0:30", "25:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << "/" << c.duration);
        const KodikSeekSliderModel tv = kodikTvSeekSlider(c.position, c.duration, c.drag);
        const KodikSeekSliderModel bar = kodikBarSeekSlider(c.position, c.duration, c.drag);
        EXPECT_DOUBLE_EQ(tv.maximum, c.tvMaximum);
        EXPECT_EQ(tv.enabled, c.tvEnabled);
        EXPECT_DOUBLE_EQ(bar.maximum, c.barMaximum);
        EXPECT_TRUE(bar.enabled);
        EXPECT_LE(bar.value, bar.maximum);
        EXPECT_EQ(bar.leftText, c.left);
        EXPECT_EQ(bar.rightText, c.right);
    }
    EXPECT_EQ(kodikSeekDragTarget(12.6), 13);
    EXPECT_EQ(kodikSeekDragTarget(12.4), 12);
    EXPECT_EQ(kodikSeekDragTarget(-3), 0);
    EXPECT_EQ(kodikSeekDragTarget(kNaN), 0);
    EXPECT_EQ(kodikSeekDragTarget(1e12), 86400);
}

TEST(KodikPlayerControls, Headline) {
    const struct {
        std::optional<qint64> episode;
        const char* title;
        const char* headline;
    } cases[] = {
        {5, "", "5 серия"},
        {5, "5 серия", "5 серия"},
        {5, "  Старый маяк ", "5 серия • Старый маяк"},
        {std::nullopt, "Старый маяк", "Серия • Старый маяк"},
        {0, "", "Серия"},
        {0, "0 серия", "Серия • 0 серия"},
    };
    for (const auto& c : cases) EXPECT_EQ(kodikEpisodeHeadline(c.episode, c.title), c.headline) << c.title;
}

TEST(KodikPlayerControls, TvFocusability) {
    const struct {
        bool webView, failed, switching, previous, next;
        std::array<bool, 8> flags;
    } cases[] = {
        {true, false, false, false, true, {false, true, true, true, true, true, true, true}},
        {true, false, false, true, true, {true, true, true, true, true, true, true, true}},
        {true, false, true, true, true, {false, true, true, true, false, true, true, true}},
        {true, true, false, true, true, {false, false, false, false, false, false, false, false}},
        {false, false, false, true, true, {false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kodikTvControlFocusability(c.webView, c.failed, c.switching, c.previous, c.next), c.flags);
    }
}

TEST(KodikPlayerControls, QualityLabelsAndOptions) {
    const struct {
        const char* text;
        const char* normal;
    } normalised[] = {{" auto ", "Авто"}, {"AUTO", "Авто"}, {"", "Авто"}, {" Авто", "Авто"}, {"720P", "720p"},
                      {"2160P", "2160p"}, {"4K", "4K"}, {"1080", "1080"}, {"540p", "540p"}, {"720p hd", "720p hd"}};
    for (const auto& c : normalised) EXPECT_EQ(normalizeKodikQualityLabel(c.text), c.normal) << c.text;

    const struct {
        const char* link;
        const char* quality;
    } links[] = {
        {"https://kodik-player.invalid/serial/1/h/720p?quality=1080", "1080"},
        {"https://kodik-player.invalid/serial/1/h/480P", "480p"},
        {"https://kodik-player.invalid/serial/1/h/1080p?quality=720p", "720p"},
        {"https://kodik-player.invalid/serial/1/h/1080p?quality=%20%20", "1080p"},
        {"https://kodik-player.invalid/serial/1/h/2160p", "2160p"},
        {"https://kodik-player.invalid/serial/1/h?quality=auto", "Авто"},
        {"https://kodik-player.invalid/serial/1/h", "720p"},
        {"not a link", "720p"},
        {"", "720p"},
    };
    for (const auto& c : links) EXPECT_EQ(kodikQualityFromLink(c.link), c.quality) << c.link;

    const QStringList fixed{"Авто", "1080p", "720p", "480p", "360p"};
    EXPECT_EQ(kodikQualityOptions("720p"), fixed);
    EXPECT_EQ(kodikQualityOptions("Авто"), fixed);
    EXPECT_EQ(kodikQualityOptions("4K"), (QStringList{"Авто", "4K", "1080p", "720p", "480p", "360p"}));
    EXPECT_EQ(kodikQualityOptions("2160p"), (QStringList{"Авто", "2160p", "1080p", "720p", "480p", "360p"}));
}

TEST(KodikPlayerControls, SpeedLabelsAndChips) {
    const struct {
        double rate;
        const char* label;
    } cases[] = {{1.0, "1.0x"}, {0.75, "0.75x"}, {1.5, "1.5x"}, {2.0, "2.0x"}, {0.25, "0.25x"}, {0.5, "0.5x"},
                 {1.25, "1.25x"}, {kNaN, "1.0x"}};
    for (const auto& c : cases) EXPECT_EQ(kodikPlaybackRateLabel(c.rate), c.label) << c.rate;

    ASSERT_EQ(kodikSpeedChoices().size(), 8);
    const auto selected = [](double rate) {
        QStringList out;
        for (const double chip : kodikSpeedChoices()) {
            if (kodikSpeedChipSelected(chip, rate)) out << kodikPlaybackRateLabel(chip);
        }
        return out;
    };
    EXPECT_EQ(selected(1.004), QStringList{"1.0x"});
    EXPECT_EQ(selected(0.996), QStringList{"1.0x"});
    EXPECT_TRUE(selected(1.01).isEmpty());
    EXPECT_EQ(selected(1.75), QStringList{"1.75x"});
}

TEST(KodikPlayerControls, ScaleModes) {
    EXPECT_EQ(kodikScaleModeLabel(0), "Обычный масштаб");
    EXPECT_EQ(kodikScaleModeLabel(1), "Увеличить");
    EXPECT_EQ(kodikScaleModeLabel(2), "Растянуть");
    EXPECT_NE(kodikScaleModeIcon(0), kodikScaleModeIcon(1));
    EXPECT_NE(kodikScaleModeIcon(1), kodikScaleModeIcon(2));
}

TEST(KodikPlayerControls, PanelWidthAndNarrowPortrait) {
    const struct {
        double width;
        double panel;
    } cases[] = {{720, 292}, {1280, 326.4}, {1529.4, 390}, {1920, 390}, {kNaN, 292},
                 {std::numeric_limits<double>::infinity(), 292}, {-10, 292}};
    for (const auto& c : cases) EXPECT_NEAR(kodikEpisodePanelWidth(c.width), c.panel, 0.01) << c.width;

    const struct {
        double width, height;
        bool narrow;
    } screens[] = {{390, 844, true}, {399, 400, true}, {400, 844, false}, {844, 390, false}, {0, 100, false},
                   {-5, 100, false}, {kNaN, 800, false}, {300, std::numeric_limits<double>::infinity(), false}};
    for (const auto& c : screens) EXPECT_EQ(isNarrowPortraitScreen(c.width, c.height), c.narrow) << c.width;
}

TEST(KodikPlayerControls, PlaylistSearch) {
    const struct {
        const char* query;
        QStringList found;
    } cases[] = {
        {"", labelsOf(kodikFilteredPlaylist(playlist(), ""))},
        {"   ", labelsOf(kodikFilteredPlaylist(playlist(), ""))},
        {"7", {"1:6-8", "1:17"}},
        {"6-8", {"1:6-8"}},
        {"s1e6", {"1:6-8"}},
        {"S1E6", {"1:6-8"}},
        {"17", {"1:17"}},
        {"1", {"1:1", "1:2", "1:3", "1:4", "1:5", "1:6-8", "1:9", "1:10", "1:11", "1:12", "1:17", "2:1"}},
        {"2x1", {"2:1"}},
        {"остров", {"1:17"}},
        {"серия", {"1:1", "1:2", "1:3", "1:4", "1:5", "1:9", "1:10", "1:11", "1:12", "2:1", "2:2"}},
        {"99", {}},
    };
    EXPECT_EQ(kodikFilteredPlaylist(playlist(), "").size(), playlist().size());
    for (const auto& c : cases) EXPECT_EQ(labelsOf(kodikFilteredPlaylist(playlist(), c.query)), c.found) << c.query;

    const KodikPlaylistItem range{1, titled(6, 8, "")};
    EXPECT_TRUE(kodikIsCurrentItem(range, 7, 1));
    EXPECT_TRUE(kodikIsCurrentItem(range, 7, std::nullopt));
    EXPECT_FALSE(kodikIsCurrentItem(range, 7, 2));
    EXPECT_FALSE(kodikIsCurrentItem(range, std::nullopt, 1));
}

TEST(KodikPlayerControls, CountText) {
    EXPECT_EQ(kodikEpisodeCountText(4, 12), "5 / 12");
    EXPECT_EQ(kodikEpisodeCountText(std::nullopt, 12), "12 серий");
    EXPECT_EQ(kodikEpisodeCountText(std::nullopt, 1), "1 серий");
    EXPECT_EQ(kodikEpisodeCountText(12, 12), "12 серий");
}

TEST(KodikPlayerControls, EpisodeRows) {
    const KodikPlaylistItem plain{1, entry(3)};
    const KodikPlaylistItem named{1, titled(3, 0, "Старый маяк")};
    const KodikPlaylistItem onlyNumber{1, titled(3, 0, "3 серия")};
    const KodikPlaylistItem rangeNumber{2, titled(6, 8, "6-8 серия")};
    const struct {
        const char* name;
        KodikPlaylistItem item;
        int seasons;
        std::optional<KodikWatchProgress> snapshot;
        bool current;
        const char* title;
        const char* subtitle;
        bool progress;
        bool bar;
    } cases[] = {
        {"unwatched", plain, 1, std::nullopt, false, "3 серия", "Не просмотрено", false, false},
        {"own title", named, 1, std::nullopt, false, "3 серия", "Старый маяк", false, false},
        {"title is the number", onlyNumber, 1, std::nullopt, false, "3 серия", "Не просмотрено", false, false},
        {"range title", rangeNumber, 2, std::nullopt, true, "2 сезон · 6-8 серия", "Не просмотрено", false, true},
        {"2 s is no progress", plain, 1, progressAt(2, 0), false, "3 серия", "Не просмотрено", false, false},
        {"3 s without a duration", plain, 1, progressAt(3, 0), false, "3 серия", "Остановились на 0:03", true, true},
        {"with a duration", named, 1, progressAt(90, 1440), false, "3 серия", "1:30 / 24:00", true, true},
        {"completed", plain, 1, progressAt(1430, 1440), false, "3 серия", "Просмотрено", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KodikEpisodeRowModel row = kodikEpisodeRow(c.item, c.seasons, c.snapshot, c.current, false);
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.subtitle, c.subtitle);
        EXPECT_EQ(row.hasProgress, c.progress);
        EXPECT_EQ(row.showsBar, c.bar);
        EXPECT_GE(row.barValue, 0);
        EXPECT_LE(row.barValue, 1);
    }
    EXPECT_EQ(kodikEpisodeRow(plain, 1, progressAt(1430, 1440), false, false).barValue, 1);
    EXPECT_EQ(kodikEpisodeRow(plain, 1, std::nullopt, true, true).statusIcon, "equalizer");
    EXPECT_NE(kodikEpisodeRow(plain, 1, std::nullopt, false, true).statusIcon, "equalizer");
}
