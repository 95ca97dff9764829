// What the player area shows, the panels' densities and widths, the
// notice's sizes, the dialog width and the key table.

#include "core/ui/dialog_metrics.h"
#include "shell/watch/player_key_table.h"
#include "shell/watch/player_panel_layout.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <limits>

namespace quorvinel::watch {
namespace {

TEST(PlayerAreaContentTest, TheFirstMatchingCaseWins) {
    struct Row {
        PlayerAreaInput in;
        QString expected;
    };
    PlayerAreaInput all;
    all.adShown = all.maskWhileSwitching = all.fullscreenRouteOpen = all.voiceChosen = all.loading = all.hasError =
        all.hasController = all.controllerInitialized = true;
    auto without = [](PlayerAreaInput in, std::initializer_list<bool PlayerAreaInput::*> off) {
        for (auto field : off) in.*field = false;
        return in;
    };
    using I = PlayerAreaInput;
    PlayerAreaInput pageNoMask = without(all, {&I::adShown, &I::maskWhileSwitching});
    pageNoMask.onFullscreenPage = true;
    PlayerAreaInput platformStarting;
    platformStarting.hasController = platformStarting.platformViewController = true;
    const Row rows[] = {
        {all, "adBlack"},  // even during a switch
        {without(all, {&I::adShown}), "switchingMask"},
        {without(all, {&I::adShown, &I::maskWhileSwitching}), "fullscreenBlack"},
        {pageNoMask, "voiceHint"},  // the page itself shows the player's states
        {without(all, {&I::adShown, &I::maskWhileSwitching, &I::fullscreenRouteOpen}), "voiceHint"},
        {without(all, {&I::adShown, &I::maskWhileSwitching, &I::fullscreenRouteOpen, &I::voiceChosen}), "loading"},
        {without(all, {&I::adShown, &I::maskWhileSwitching, &I::fullscreenRouteOpen, &I::voiceChosen, &I::loading}),
         "error"},
        {PlayerAreaInput{}, "pickHint"},
        {without(PlayerAreaInput{.hasController = true}, {}), "pickHint"},
        {platformStarting, "platformViewLoading"},
        {PlayerAreaInput{.hasController = true, .controllerInitialized = true}, "player"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(playerAreaContentName(playerAreaContentFor(row.in)), row.expected) << row.expected.toStdString();
    }
}

TEST(PlayerPanelLayoutTest, EndedCardDensitiesAndWidths) {
    struct Row {
        double w, h, screen;
        bool page;
        PanelDensity density;
        double width;
    };
    const Row rows[] = {
        {300, 200, 720, false, PanelDensity::Tiny, 280},
        {1280, 720, 720, true, PanelDensity::Regular, 760},
        {640, 360, 720, false, PanelDensity::Regular, 560},
        // Inline a small screen keeps it compact.
        {640, 360, 370, false, PanelDensity::Compact, 420},
        {340, 260, 720, false, PanelDensity::Compact, 312},
        {339, 260, 720, false, PanelDensity::Tiny, 319},
        {200, 150, 720, false, PanelDensity::Tiny, 220},
        {std::numeric_limits<double>::quiet_NaN(), 400, 720, false, PanelDensity::Tiny, 220},
    };
    for (const Row& row : rows) {
        const EndedCardLayout l = endedCardLayout(row.w, row.h, row.screen, row.page);
        EXPECT_EQ(l.density, row.density) << row.w << "x" << row.h;
        EXPECT_DOUBLE_EQ(l.width, row.width) << row.w << "x" << row.h;
    }
    EXPECT_EQ(endedFullscreenButtonSize(300, 200), "small");
    EXPECT_EQ(endedFullscreenButtonSize(400, 260), "medium");
    EXPECT_EQ(endedFullscreenButtonSize(1280, 720), "large");
}

TEST(PlayerPanelLayoutTest, NextEpisodePanelDensityWidthAndArrangement) {
    const NextEpisodePanelLayout tiny = nextEpisodePanelLayout(300, 200, false);
    EXPECT_EQ(tiny.density, PanelDensity::Tiny);
    EXPECT_DOUBLE_EQ(tiny.width, 280);
    EXPECT_FALSE(tiny.stacked);
    EXPECT_DOUBLE_EQ(tiny.countdownColumnWidth, 74);
    EXPECT_DOUBLE_EQ(tiny.spacing, 10);

    const NextEpisodePanelLayout regular = nextEpisodePanelLayout(1280, 720, true);
    EXPECT_EQ(regular.density, PanelDensity::Regular);
    EXPECT_DOUBLE_EQ(regular.width, 760);
    EXPECT_DOUBLE_EQ(regular.spacing, 22);
    EXPECT_DOUBLE_EQ(regular.countdownColumnWidth, 172);

    // The same box inline is compact's maximum on a page, regular inline.
    EXPECT_EQ(nextEpisodePanelLayout(1280, 720, false).density, PanelDensity::Regular);
    EXPECT_DOUBLE_EQ(nextEpisodePanelLayout(1280, 720, false).width, 640);
    EXPECT_EQ(nextEpisodePanelLayout(600, 350, false).density, PanelDensity::Compact);
    // Never under 250 wide, however small the box.
    EXPECT_DOUBLE_EQ(nextEpisodePanelLayout(100, 100, false).width, 250);
}

TEST(PlayerPanelLayoutTest, CharacterNoticeSizesFollowTheScreen) {
    const CharacterNoticeLayout phone = characterNoticeLayout(390, 844, 164);
    EXPECT_FALSE(phone.compact);
    EXPECT_DOUBLE_EQ(phone.pictureScale, 1);
    EXPECT_DOUBLE_EQ(phone.width, 354);

    const CharacterNoticeLayout landscapePhone = characterNoticeLayout(844, 390, 164);
    EXPECT_TRUE(landscapePhone.compact);
    EXPECT_DOUBLE_EQ(landscapePhone.pictureScale, 0.64);
    EXPECT_DOUBLE_EQ(landscapePhone.width, 660);
    EXPECT_DOUBLE_EQ(landscapePhone.radius, 22);
    EXPECT_DOUBLE_EQ(landscapePhone.maxCardHeight, 390 - 24 - 40);

    const CharacterNoticeLayout window = characterNoticeLayout(1280, 720, 164);
    EXPECT_FALSE(window.compact);
    EXPECT_DOUBLE_EQ(window.pictureScale, 0.86);
    EXPECT_DOUBLE_EQ(window.width, 660);
    EXPECT_DOUBLE_EQ(window.spaceAbove, 0.38 * 164 * 0.86);
    // A tiny screen still gets a card of 180.
    EXPECT_DOUBLE_EQ(characterNoticeLayout(300, 200, 164).maxCardHeight, 180);
    EXPECT_TRUE(noticeCharacterUrl("last.webp").endsWith("/app_assets/notice_characters/last.webp"));
}

TEST(PlayerPanelLayoutTest, SpeedPageLabelSizeAndArrangement) {
    const struct {
        double width, height;
        bool landscape;
        bool compact, shortLandscape;
        double labelSize;
        bool chipsWrap;
    } rows[] = {
        {600, 400, false, false, false, 34, true},
        {399, 400, false, true, false, 30, true},
        {350, 400, false, true, false, 30, false},  // chips scroll under 360
        {600, 319, false, true, false, 30, true},
        {700, 380, true, false, false, 34, true},
        {679, 380, true, false, true, 30, false},
        {700, 359, true, false, true, 30, false},
        {600, 300, true, true, true, 26, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << (row.landscape ? " landscape" : ""));
        const SpeedPageLayout l = speedPageLayout(row.width, row.height, row.landscape);
        EXPECT_EQ(l.compact, row.compact);
        EXPECT_EQ(l.shortLandscape, row.shortLandscape);
        EXPECT_EQ(l.labelSize, row.labelSize);
        EXPECT_EQ(l.chipsWrap, row.chipsWrap);
    }
}

TEST(DialogMetricsTest, AdaptiveDialogWidth) {
    const std::pair<double, double> rows[] = {{1280, 700}, {796, 700}, {795, 700}, {600, 552},
                                              {300, 280}, {0, 280}, {std::numeric_limits<double>::infinity(), 280}};
    for (const auto& [screen, width] : rows) EXPECT_DOUBLE_EQ(adaptiveDialogWidth(screen), width) << screen;
}

TEST(PlayerKeyTableTest, RowsMatchInOrder) {
    using A = PlayerKeyAction;
    const Qt::KeyboardModifiers none;
    const PlayerKeyContext inline_{};
    const PlayerKeyContext page{.onFullscreenPage = true, .hasDuration = true};
    const PlayerKeyContext compact{.compactWindow = true};
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        PlayerKeyContext context;
        std::optional<A> action;
    };
    const Row rows[] = {
        {Qt::Key_Escape, none, page, A::LeaveFullscreenPage},
        {Qt::Key_Escape, none, compact, A::ExitCompactPlayer},
        {Qt::Key_Escape, none, inline_, A::ShowControls},
        {Qt::Key_Right, Qt::ControlModifier, inline_, A::NextEpisode},
        {Qt::Key_Left, Qt::ControlModifier, inline_, A::PreviousEpisode},
        {Qt::Key_N, Qt::ShiftModifier, inline_, A::NextEpisode},
        {Qt::Key_N, none, inline_, std::nullopt},
        {Qt::Key_P, Qt::ShiftModifier, inline_, A::PreviousEpisode},
        {Qt::Key_Space, none, inline_, A::TogglePlayPause},
        {Qt::Key_K, none, inline_, A::TogglePlayPause},
        {Qt::Key_MediaTogglePlayPause, none, inline_, A::TogglePlayPause},
        {Qt::Key_MediaStop, none, inline_, A::Stop},
        {Qt::Key_MediaNext, none, inline_, A::NextEpisode},
        {Qt::Key_MediaPrevious, none, inline_, A::PreviousEpisode},
        {Qt::Key_M, none, inline_, A::ToggleMute},
        {Qt::Key_Right, none, inline_, A::SeekForward},
        {Qt::Key_L, none, inline_, A::SeekForward},
        {Qt::Key_Left, none, inline_, A::SeekBackward},
        {Qt::Key_J, none, inline_, A::SeekBackward},
        {Qt::Key_Up, none, inline_, A::VolumeUp},
        {Qt::Key_Down, none, inline_, A::VolumeDown},
        {Qt::Key_Home, none, inline_, A::SeekToStart},
        {Qt::Key_End, none, page, A::SeekToEnd},
        {Qt::Key_End, none, inline_, std::nullopt},  // no duration yet
        {Qt::Key_5, none, inline_, A::SeekToFraction},
        {Qt::Key_0, Qt::KeypadModifier, inline_, A::SeekToFraction},
        {Qt::Key_F, none, inline_, A::ToggleFullscreen},
        {Qt::Key_I, none, inline_, A::ToggleCompactPlayer},
        {Qt::Key_Greater, Qt::ShiftModifier, inline_, A::RateUp},
        {Qt::Key_Period, Qt::ShiftModifier, inline_, A::RateUp},
        {Qt::Key_Period, none, inline_, A::FrameForward},
        {Qt::Key_Period, Qt::KeypadModifier, inline_, A::FrameForward},
        {Qt::Key_Less, Qt::ShiftModifier, inline_, A::RateDown},
        {Qt::Key_Comma, none, inline_, A::FrameBackward},
        {Qt::Key_Slash, none, inline_, A::FocusEpisodeSearch},
        {Qt::Key_Slash, none, page, std::nullopt},
        {Qt::Key_C, none, inline_, A::ShowControls},
        {Qt::Key_Q, none, inline_, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(playerKeyActionFor(row.key, row.mods, row.context), row.action)
            << QKeySequence(row.key).toString().toStdString() << " " << int(row.mods);
    }
    EXPECT_EQ(digitKeyValue(Qt::Key_7), 7);
    EXPECT_EQ(digitKeyValue(Qt::Key_A), std::nullopt);
    // Repeats: arrows, L, J, point and comma, never with Control.
    for (const int key : {int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_L), int(Qt::Key_Period), int(Qt::Key_Comma)})
        EXPECT_TRUE(isRepeatablePlayerKey(key, {})) << key;
    EXPECT_FALSE(isRepeatablePlayerKey(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_FALSE(isRepeatablePlayerKey(Qt::Key_Space, {}));
    EXPECT_FALSE(isRepeatablePlayerKey(Qt::Key_F, {}));
}

}  // namespace
}  // namespace quorvinel::watch
