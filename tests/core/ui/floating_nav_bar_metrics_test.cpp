#include "core/ui/floating_nav_bar_metrics.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(FloatingNavBarMetricsTest, ResolveShowsTheBarOnPhonesOnly) {
    struct Case {
        const char* name;
        NavBarMediaData media;
        bool phone;
        std::optional<bool> compact;
        FloatingNavBarMetrics expected;
    };
    const Case cases[] = {
        {"phone with a home indicator", {{390, 844}, 34, 20, 1}, true, std::nullopt,
         {true, false, 18, 34, 8, 74, 130, 128}},
        {"phone without insets", {{390, 844}, 0, 0, 1}, true, std::nullopt, {true, false, 18, 0, 12, 74, 100, 98}},
        {"compact phone", {{300, 600}, 0, 0, 1}, true, std::nullopt, {true, true, 14, 0, 12, 66, 92, 90}},
        {"the caller's compact flag wins", {{300, 600}, 0, 0, 1}, true, false, {true, false, 18, 0, 12, 74, 100, 98}},
        {"desktop", {{1280, 820}, 0, 6, 1}, false, std::nullopt, {false, false, 0, 6, 0, 0, 0, 22}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatingNavBarMetrics::resolve(c.media, c.phone, c.compact), c.expected) << c.name;
}

TEST(FloatingNavBarMetricsTest, CompactWidthRule) {
    struct Case {
        double width;
        double textScale;
        bool phone;
        std::optional<QSizeF> layoutSize;
        bool compact;
    };
    const Case cases[] = {
        {350, 1, true, std::nullopt, false},  {350, 1.2, true, std::nullopt, true},
        {319, 1, true, std::nullopt, true},   {380, 2, true, std::nullopt, false},
        {320, 1, true, std::nullopt, false},  {379, 1.01, true, std::nullopt, true},
        // Off the phone the layout size counts, else the screen.
        {1280, 1, false, QSizeF(300, 500), true}, {300, 1, false, QSizeF(1280, 800), false},
        {300, 1, false, std::nullopt, true},
        // A phone always measures its screen.
        {400, 1, true, QSizeF(300, 500), false},
    };
    for (const Case& c : cases) {
        NavBarMediaData media;
        media.size = QSizeF(c.width, 800);
        media.textScale = c.textScale;
        EXPECT_EQ(FloatingNavBarMetrics::isCompactWidth(media, c.phone, c.layoutSize), c.compact)
            << c.width << " " << c.textScale;
    }
}

}  // namespace
}  // namespace quorvinel
