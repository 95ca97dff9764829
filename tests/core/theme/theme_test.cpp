#include "core/theme/app_theme_palette.h"
#include "core/theme/interface_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using L = InterfaceScaleLayout;
constexpr double kThemeNaN = std::numeric_limits<double>::quiet_NaN();

TEST(InterfaceScaleTest, ScaleByLayoutSizeAndMode) {
    const struct {
        const char* name;
        InterfaceScaleInput input;
        double scale;
    } cases[] = {
        {"1280×720 at 1.5 is held to 1280/900, 720/600", {{1280, 720}, 1.5, false, false, L::Other}, 1.2},
        {"0.4 is raised to 0.5", {{1280, 720}, 0.4, false, false, L::Other}, 0.5},
        {"0.8 is kept", {{1280, 720}, 0.8, false, false, L::Other}, 0.8},
        {"1.0005 is kept (and counts as unscaled)", {{1920, 1080}, 1.0005, false, false, L::Other}, 1.0005},
        {"media full screen", {{2560, 1440}, 2, false, true, L::Other}, 1},
        {"media full screen below 1", {{2560, 1440}, 0.6, false, true, L::Other}, 1},
        {"TV", {{3840, 2160}, 2, true, false, L::Other}, 1},
        {"zero width", {{0, 720}, 2, false, false, L::Other}, 1},
        {"negative height", {{1280, -1}, 2, false, false, L::Other}, 1},
        {"NaN request", {{1280, 720}, kThemeNaN, false, false, L::Other}, 1},
        {"above 3 is clamped then limited", {{4000, 3000}, 9, false, false, L::Other}, 3},
        {"phone landscape 1280×720", {{1280, 720}, 3, false, false, L::Phone}, 2},
        {"phone portrait 390×844", {{390, 844}, 3, false, false, L::Phone}, 390.0 / 360},
        {"tablet landscape", {{1680, 1040}, 3, false, false, L::Tablet}, 2},
        {"tablet portrait", {{900, 1440}, 3, false, false, L::Tablet}, 1.5},
        {"a small window never goes below 1", {{600, 400}, 2, false, false, L::Other}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(computeInterfaceScale(c.input), c.scale, 1e-9) << c.name;
    }
    EXPECT_FALSE(isInterfaceScaled(1));
    EXPECT_FALSE(isInterfaceScaled(1.0005));
    EXPECT_FALSE(isInterfaceScaled(0.9995));
    EXPECT_TRUE(isInterfaceScaled(1.002));
    EXPECT_TRUE(isInterfaceScaled(kThemeNaN)) << "a NaN is never treated as 1";
}

TEST(InterfaceScaleTest, LandscapeInsetWidening) {
    const QMarginsF none;
    const struct {
        const char* name;
        SafeInsets in;
        QMarginsF gesture;
        QSizeF size;
        bool tv;
        SafeInsets out;
    } cases[] = {
        {"portrait: unchanged", {{10, 0, 0, 0}, {30, 0, 0, 0}}, none, {400, 800}, false, {{10, 0, 0, 0}, {30, 0, 0, 0}}},
        {"TV: unchanged", {{0, 0, 0, 0}, {30, 0, 0, 0}}, none, {1920, 1080}, true, {{0, 0, 0, 0}, {30, 0, 0, 0}}},
        {"view padding widens the screen padding",
         {{0, 20, 0, 0}, {44, 0, 10, 0}}, none, {800, 400}, false, {{44, 20, 10, 0}, {44, 0, 10, 0}}},
        {"gesture insets of 24 or more count",
         {{0, 0, 0, 5}, {0, 0, 0, 0}}, {24, 0, 23, 0}, {800, 400}, false, {{24, 0, 0, 5}, {24, 0, 0, 0}}},
        {"within 0.01: unchanged",
         {{10, 0, 10, 0}, {10.005, 0, 0, 0}}, none, {800, 400}, false, {{10, 0, 10, 0}, {10.005, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const SafeInsets out = widenLandscapeInsets(c.in, c.gesture, c.size, c.tv);
        EXPECT_EQ(out.padding, c.out.padding) << c.name;
        EXPECT_EQ(out.viewPadding, c.out.viewPadding) << c.name;
    }

    EXPECT_EQ(pageSideSafeArea({12, 30, 14, 40}, {800, 400}, false), QMarginsF(12, 0, 14, 0));
    EXPECT_EQ(pageSideSafeArea({12, 30, 14, 40}, {800, 400}, true), QMarginsF()) << "media full screen";
    EXPECT_EQ(pageSideSafeArea({12, 30, 14, 40}, {400, 800}, false), QMarginsF()) << "portrait";
    EXPECT_EQ(imageCacheLimitsFor(true), (ImageCacheLimits{160, 75497472}));
    EXPECT_EQ(imageCacheLimitsFor(false), (ImageCacheLimits{360, 134217728}));
}

TEST(InterfaceScaleTest, PageTextScaleFollowsTheTvScaleOnTvOnly) {
    const struct {
        bool tv;
        double tvUiScale, fontScale, expected;
    } cases[] = {
        {true, 1.3, 2.0, 1.08}, {true, 0.7, 2.0, 0.9}, {true, 1.0, 2.0, 1.0}, {true, 1.05, 0.5, 1.05},
        {false, 1.3, 1.25, 1.25}, {false, 1.3, kThemeNaN, 1}, {true, kThemeNaN, 1.25, 1}, {false, 1, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(pageTextScale(c.tv, c.tvUiScale, c.fontScale), c.expected)
            << c.tv << " " << c.tvUiScale << " " << c.fontScale;
    }
}

TEST(InterfaceScaleTest, PageMediaDividesWidenedInsetsAndPadsOnlyTheSidesInLandscape) {
    const PageInsets window{{10, 24, 6, 30}, {4, 24, 20, 30}, {0, 0, 0, 300}, {30, 0, 12, 20}};
    const struct {
        const char* name;
        QSizeF size;
        double scale;
        bool mediaFullscreen;
        PageInsets insets;
        QMarginsF side;
    } cases[] = {
        // Left: the 30 gesture inset wins; right: the view padding's 20 (the 12 gesture is below 24).
        {"landscape at 2", {1600, 900}, 2, false,
         {{15, 12, 10, 15}, {15, 12, 10, 15}, {0, 0, 0, 150}, {15, 0, 6, 10}}, {15, 0, 10, 0}},
        {"landscape unscaled", {1600, 900}, 1, false,
         {{30, 24, 20, 30}, {30, 24, 20, 30}, {0, 0, 0, 300}, {30, 0, 12, 20}}, {30, 0, 20, 0}},
        {"media full screen: no widening, no side area", {1600, 900}, 2, true,
         {{5, 12, 3, 15}, {2, 12, 10, 15}, {0, 0, 0, 150}, {15, 0, 6, 10}}, {}},
        {"portrait", {900, 1600}, 1, false, window, {}},
        {"a scale that cannot divide", {1600, 900}, 0, false,
         {{30, 24, 20, 30}, {30, 24, 20, 30}, {0, 0, 0, 300}, {30, 0, 12, 20}}, {30, 0, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageMediaInput input;
        input.realSize = c.size;
        input.insets = window;
        input.scale = c.scale;
        input.mediaFullscreen = c.mediaFullscreen;
        const PageMedia media = buildPageMedia(input);
        EXPECT_EQ(media.size, c.scale > 0 ? c.size / c.scale : c.size);
        EXPECT_EQ(media.insets.padding, c.insets.padding);
        EXPECT_EQ(media.insets.viewPadding, c.insets.viewPadding);
        EXPECT_EQ(media.insets.viewInsets, c.insets.viewInsets);
        EXPECT_EQ(media.insets.gestureInsets, c.insets.gestureInsets);
        EXPECT_EQ(media.sideSafeArea, c.side);
    }
}

double luminance(const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); }

TEST(AppThemePaletteTest, FixedColoursAndSeededRoles) {
    const QRgb accent = 0xFF4699DF;
    const AppThemePalette dark = buildAppThemePalette(accent, true);
    const AppThemePalette light = buildAppThemePalette(accent, false);
    const struct {
        const char* role;
        QColor darkValue, lightValue;
    } fixedRoles[] = {
        {"surface", dark.surface, light.surface},
        {"outlineVariant", dark.outlineVariant, light.outlineVariant},
        {"pageBackground", dark.pageBackground, light.pageBackground},
        {"card", dark.card, light.card},
        {"inputFill", dark.inputFill, light.inputFill},
        {"navigationBar", dark.navigationBar, light.navigationBar},
        {"switchTrackOff", dark.switchTrackOff, light.switchTrackOff},
    };
    const char* expected[][2] = {{"#0f1d31", "#ffffff"}, {"#223754", "#d6e2f0"}, {"#081221", "#f4f8fd"},
                                 {"#0f1d31", "#ffffff"}, {"#13243c", "#ffffff"}, {"#0c182a", "#ffffff"},
                                 {"#2a3f5c", "#d6deeb"}};
    for (size_t i = 0; i < std::size(fixedRoles); ++i) {
        EXPECT_EQ(fixedRoles[i].darkValue.name(), expected[i][0]) << fixedRoles[i].role;
        EXPECT_EQ(fixedRoles[i].lightValue.name(), expected[i][1]) << fixedRoles[i].role;
        EXPECT_EQ(fixedRoles[i].darkValue.alpha(), 255) << fixedRoles[i].role;
    }
    EXPECT_EQ(dark.primary.rgba(), accent);
    EXPECT_EQ(light.primary.rgba(), accent);
    EXPECT_NEAR(dark.navigationIndicator.alphaF(), 0.16, 0.005);
    EXPECT_NEAR(light.navigationIndicator.alphaF(), 0.14, 0.005);
    EXPECT_NEAR(dark.selection.alphaF(), 0.24, 0.005);
    EXPECT_NEAR(light.switchTrackOn.alphaF(), 0.65, 0.005);

    // Seeded roles: readable over their surfaces, tinted towards the accent's hue.
    EXPECT_GT(luminance(dark.onSurface), 0.75);
    EXPECT_LT(luminance(light.onSurface), 0.15);
    EXPECT_GT(luminance(dark.onSurface), luminance(dark.onSurfaceVariant));
    EXPECT_LT(luminance(light.onSurface), luminance(light.onSurfaceVariant));
    EXPECT_GT(dark.primaryContainer.blueF(), dark.primaryContainer.redF()) << "a blue accent gives blue containers";
    EXPECT_GT(dark.error.redF(), dark.error.blueF());
    // Tone 50 of a neutral is mid grey (CIE L* 50 is about 46.6 % in sRGB).
    EXPECT_NEAR(toneColor(0, 0, 50).redF(), 0.466, 0.01);
    EXPECT_EQ(toneColor(200, 60, 100).name(), "#ffffff");
    EXPECT_EQ(toneColor(200, 60, 0).name(), "#000000");
}

TEST(AppThemePaletteTest, CacheRebuildsOnlyForANewAccent) {
    AppThemeCache& cache = AppThemeCache::instance();
    cache.reset();
    cache.themeFor(0xFF4699DF, true);
    cache.themeFor(0xFF4699DF, false);  // dark ↔ light: the same pair
    cache.themesFor(0xFF4699DF);
    EXPECT_EQ(cache.buildCount(), 1);
    EXPECT_EQ(cache.themeFor(0xFF10A050, true).primary.rgba(), 0xFF10A050u);
    EXPECT_EQ(cache.buildCount(), 2);
    cache.themesFor(0x8010A050);  // only the alpha differs: another ARGB value
    EXPECT_EQ(cache.buildCount(), 3);
    cache.reset();
}

}  // namespace
}  // namespace quorvinel
