#include "tv/tv_side_menu_metrics.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel::tv {
namespace {

FormFactorContext tvAt(QSizeF size) { return FormFactorContext(size, 1.0, TargetPlatform::Linux, AppUiMode::Tv); }

TEST(TvSideMenuTest, SmallScreensForceIconsOnlyWithInclusiveBounds) {
    const struct {
        QSizeF screen;
        bool forced;
    } rows[] = {
        {{1920, 1080}, false}, {{1280, 720}, false}, {{960, 720}, true},  {{961, 720}, false},
        {{960, 721}, false},   {{1000, 600}, true},  {{2000, 600}, true}, {{1000, 601}, false},
        {{1100, 520}, true},   {{520, 1101}, false}, {{520, 1100}, true}, {{521, 1100}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tvSideMenuForcedIconsOnly(row.screen), row.forced)
            << row.screen.width() << "x" << row.screen.height();
    }
}

TEST(TvSideMenuTest, ModeCompactTightAndWidths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* setting;
        QSizeF screen;
        double height;
        const char* mode;
        bool compact;
        bool tight;
        bool welcome;
        double width;
        bool icon;
        bool label;
    } rows[] = {
        {"icons", {1920, 1080}, 1080, "icons", false, false, true, 286, true, true},
        {"standard", {1920, 1080}, 1080, "standard", false, false, true, 286, false, true},
        {"icons_only", {1920, 1080}, 1080, "icons_only", false, false, false, 116, true, false},
        // 1280 × 720: 0.72, so 286 gives 236 (205.92 up to the minimum), 116 gives 96.
        {"icons", {1280, 720}, 720, "icons", true, false, false, 236, true, true},
        {"icons", {1280, 720}, 670, "icons", true, true, false, 236, true, true},
        {"icons", {1920, 1080}, 790, "icons", true, false, false, 286, true, true},
        {"icons", {1920, 1080}, 791, "icons", false, false, true, 286, true, true},
        {"icons_only", {1920, 1080}, 620, "icons_only", true, false, false, 116, true, false},
        {"icons_only", {1920, 1080}, 621, "icons_only", false, false, false, 116, true, false},
        {"icons_only", {1920, 1080}, 540, "icons_only", true, true, false, 116, true, false},
        {"icons_only", {1920, 1080}, 541, "icons_only", true, false, false, 116, true, false},
        // Forced on small screens whatever the setting: 96 (82..108) at their scale.
        {"standard", {960, 720}, 720, "icons_only", false, false, false, 82, true, false},
        {"icons", {1000, 600}, 600, "icons_only", true, false, false, 82, true, false},
        {"icons", {1100, 520}, 520, "icons_only", true, true, false, 82, true, false},
        // An unbounded or unknown height is the screen's.
        {"icons", {1920, 1080}, inf, "icons", false, false, true, 286, true, true},
        {"icons", {1920, 700}, nan, "icons", true, false, false, 236, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.setting << " " << row.screen.width() << "x" << row.screen.height()
                                        << " h=" << row.height);
        const TvSideMenuMetrics m = tvSideMenuMetrics(tvAt(row.screen), row.setting, row.screen, row.height);
        EXPECT_EQ(m.mode, row.mode);
        EXPECT_EQ(m.compact, row.compact);
        EXPECT_EQ(m.tight, row.tight);
        EXPECT_EQ(m.welcomeShown, row.welcome);
        EXPECT_NEAR(m.width, row.width, 1e-9);
        EXPECT_EQ(m.showIcon, row.icon);
        EXPECT_EQ(m.showLabel, row.label);
        EXPECT_TRUE(std::isfinite(m.itemGap) && std::isfinite(m.headerGap) && std::isfinite(m.verticalPadding));
    }
}

TEST(TvSideMenuTest, SpacingHeaderAndTitle) {
    const QSizeF full(1920, 1080);
    const TvSideMenuMetrics normal = tvSideMenuMetrics(tvAt(full), "icons", full, 1080);
    EXPECT_DOUBLE_EQ(normal.horizontalPadding, 18);
    EXPECT_DOUBLE_EQ(normal.verticalPadding, 20);
    EXPECT_DOUBLE_EQ(normal.itemGap, 10);
    EXPECT_DOUBLE_EQ(normal.headerGap, 22);
    EXPECT_EQ(normal.headerTitle, "Quorvinel TV");
    EXPECT_DOUBLE_EQ(normal.headerFontSize, 0) << "the theme's title size";

    const TvSideMenuMetrics tight = tvSideMenuMetrics(tvAt(full), "icons", full, 600);
    EXPECT_DOUBLE_EQ(tight.horizontalPadding, 12);
    EXPECT_DOUBLE_EQ(tight.verticalPadding, 8);
    EXPECT_DOUBLE_EQ(tight.itemGap, 4);
    EXPECT_DOUBLE_EQ(tight.headerGap, 10);
    EXPECT_DOUBLE_EQ(tight.headerFontSize, 19);

    const QSizeF small(1000, 600);
    const TvSideMenuMetrics forced = tvSideMenuMetrics(tvAt(small), "standard", small, 600);
    EXPECT_EQ(forced.headerTitle, "QV");
    EXPECT_DOUBLE_EQ(forced.horizontalPadding, 8);
    EXPECT_DOUBLE_EQ(forced.headerFontSize, 15) << "18 × 0.72 up to the minimum";
    const QSizeF square(960, 720);
    const TvSideMenuMetrics forcedRoomy = tvSideMenuMetrics(tvAt(square), "icons", square, 720);
    EXPECT_FALSE(forcedRoomy.compact);
    EXPECT_DOUBLE_EQ(forcedRoomy.headerFontSize, 18) << "forced and not compact: 20 (18..22)";
}

}  // namespace
}  // namespace quorvinel::tv
