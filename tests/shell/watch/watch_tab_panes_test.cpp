// The watch tab's arrangement rules as tables.
#include "shell/watch/watch_tab_panes.h"
#include "shell/watch/player_panel_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel::watch {
namespace {

using enums::AppFormFactor;

TEST(WatchTabPanesTest, LandscapePhoneOnlyForPhonesThatAreNotWide) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        AppFormFactor formFactor;
        QSizeF size;
        bool landscapePhone;
    } rows[] = {
        {AppFormFactor::Phone, {851, 393}, true},
        {AppFormFactor::Phone, {1024, 600}, false},  // shortest side 600, 900 wide
        {AppFormFactor::Phone, {900, 480}, true},    // under 500 high
        {AppFormFactor::Phone, {1280, 400}, false},
        {AppFormFactor::Phone, {393, 851}, false},   // portrait
        {AppFormFactor::Phone, {nan, 400}, true},    // not measurable counts as landscape
        {AppFormFactor::Tablet, {851, 393}, false},
        {AppFormFactor::Desktop, {851, 393}, false},
        {AppFormFactor::Tv, {851, 393}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(isLandscapePhoneLayout(row.formFactor, row.size), row.landscapePhone)
            << row.size.width() << "x" << row.size.height() << " form " << int(row.formFactor);
    }
}

TEST(WatchTabPanesTest, LandscapePhonePanesHeaderAndBadges) {
    const struct {
        QSizeF screen;
        bool narrow, tight;
        int left, right;
        double header, badge, icon;
    } rows[] = {
        {{851, 393}, true, true, 11, 10, 60, 22, 14},
        {{900, 560}, true, false, 12, 9, 60, 22, 14},
        {{1000, 640}, false, false, 12, 9, 82, 28, 18},
        {{1000, 500}, true, true, 11, 10, 60, 22, 14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen.width());
        const LandscapePhonePanes p = landscapePhonePanes(row.screen);
        EXPECT_EQ(p.narrow, row.narrow);
        EXPECT_EQ(p.tight, row.tight);
        EXPECT_EQ(p.leftShare, row.left);
        EXPECT_EQ(p.rightShare, row.right);
        EXPECT_EQ(p.headerHeight, row.header);
        EXPECT_EQ(p.badgeSize, row.badge);
        EXPECT_EQ(p.badgeIconSize, row.icon);
    }
}

TEST(WatchTabPanesTest, PlayerCardCompactnessAndDropDownWidths) {
    const PlayerCardBlock wide = playerCardBlock(420, false, true);
    EXPECT_FALSE(wide.compact);
    EXPECT_FALSE(wide.captionAbove);
    EXPECT_EQ(wide.dropDownMin, 108);
    EXPECT_EQ(wide.dropDownMax, 168);
    const PlayerCardBlock narrow = playerCardBlock(359, false, true);
    EXPECT_TRUE(narrow.compact);
    EXPECT_TRUE(narrow.captionAbove) << "compact on a landscape screen";
    EXPECT_EQ(narrow.dropDownMin, 98);
    EXPECT_EQ(narrow.dropDownMax, 132);
    EXPECT_FALSE(playerCardBlock(500, true, false).captionAbove) << "compact in portrait: one row";
    EXPECT_TRUE(playerCardBlock(std::nan(""), false, false).compact);
}

TEST(WatchTabPanesTest, ContinueAreaPlayerBlockSizes) {
    const struct {
        double width;
        bool compact;
        double icon, min, max;
    } rows[] = {
        {500, false, 24, 108, 176},
        {500, true, 20, 100, 146},
        {359, false, 24, 108, 128},  // a narrow block caps the drop-down
        {359, true, 20, 100, 128},
        {std::nan(""), false, 24, 108, 128},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        const PlayerBlockSizes sizes = playerBlockSizes(row.width, row.compact);
        EXPECT_EQ(sizes.iconSize, row.icon);
        EXPECT_EQ(sizes.dropDownMin, row.min);
        EXPECT_EQ(sizes.dropDownMax, row.max);
    }
}

TEST(WatchTabPanesTest, EmptySelectionForms) {
    const struct {
        QSizeF space;
        bool forced;
        bool horizontal;
        double picture, margin;
        bool smallTexts;
    } rows[] = {
        {{600, 300}, false, true, 276, 12, true},   // 300 − 2 × 12
        {{300, 600}, false, false, 230, 12, false},
        {{800, 200}, false, true, 200, 16, false},  // the floor
        {{800, 600}, false, false, 230, 16, false},  // 520 high or more
        {{800, 600}, true, true, 568, 16, false},
        {{700, 519}, false, true, 487, 16, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.space.width() * 10000 + row.space.height());
        const EmptySelectionForm form = emptySelectionForm(row.space, row.forced);
        EXPECT_EQ(form.horizontal, row.horizontal);
        EXPECT_EQ(form.pictureHeight, row.picture);
        EXPECT_EQ(form.margin, row.margin);
        EXPECT_EQ(form.smallTexts, row.smallTexts);
        EXPECT_EQ(form.failedIconSize, row.horizontal ? 64 : 72);
    }
}

TEST(WatchTabPanesTest, CompactPlayerTwoPanesAndTheTwoBlockRow) {
    EXPECT_TRUE(isCompactWatchBox({320, 600}));
    EXPECT_TRUE(isCompactWatchBox({400, 559}));
    EXPECT_FALSE(isCompactWatchBox({340, 560}));
    EXPECT_EQ(compactPlayerHeight(600), 220);  // 228 clamped
    EXPECT_EQ(compactPlayerHeight(500), 190);
    EXPECT_EQ(compactPlayerHeight(300), 170);
    EXPECT_EQ(compactPlayerHeight(std::nan("")), 170);

    const TwoPaneShares roomy = twoPaneShares({1280, 800});
    EXPECT_FALSE(roomy.compact);
    EXPECT_EQ(roomy.leftShare * 2, roomy.rightShare * 3);
    const TwoPaneShares tight = twoPaneShares({1119, 800});
    EXPECT_TRUE(tight.compact);
    EXPECT_EQ(tight.leftShare, 11);
    EXPECT_EQ(tight.rightShare, 9);
    EXPECT_TRUE(twoPaneShares({1280, 679}).compact);

    const struct {
        double width;
        bool portrait, phonePortrait;
        bool stacked;
        double gap, selector, card;
    } rows[] = {
        {700, true, true, true, 6, 54, 70},
        {700, true, false, true, 6, 58, 74},   // a tablet in portrait
        {700, false, false, false, 10, 88, 88},  // narrow on a landscape screen: not stacked
        {720, true, true, false, 10, 88, 88},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        const ContinueAndPlayerRow r = continueAndPlayerRow(row.width, row.portrait, row.phonePortrait);
        EXPECT_EQ(r.stacked, row.stacked);
        EXPECT_EQ(r.gap, row.gap);
        EXPECT_EQ(r.selectorMinHeight, row.selector);
        EXPECT_EQ(r.cardMinHeight, row.card);
    }
    EXPECT_TRUE(continueAndPlayerRow(700, false, false).narrow);

    // The player pane's part side by side.
    EXPECT_DOUBLE_EQ(PlayerPanelRules::playerPaneFraction(true, 1280, 800), 0.6);
    EXPECT_DOUBLE_EQ(PlayerPanelRules::playerPaneFraction(true, 1024, 600), 0.55);
    EXPECT_DOUBLE_EQ(PlayerPanelRules::playerPaneFraction(false, 851, 393), 11.0 / 21);
    EXPECT_DOUBLE_EQ(PlayerPanelRules::playerPaneFraction(false, 980, 620), 12.0 / 21);
}

}  // namespace
}  // namespace quorvinel::watch
