#include "core/images/image_sizing.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AppImageDecodeSizeTest, PicksTheFirstRuleThatApplies) {
    const auto none = std::optional<int>();
    const struct {
        const char* name;
        ImageSizingInput input;
        ImageDecodeSize expected;
    } cases[] = {
        {"100 at ratio 3 (ratio capped at 2)", {.width = 100, .devicePixelRatio = 3}, {200, none}},
        {"10 at ratio 1 (at least 24)", {.width = 10, .devicePixelRatio = 1}, {24, none}},
        {"3000 at ratio 2 (at most 2048)", {.width = 3000, .devicePixelRatio = 2}, {2048, none}},
        {"fractional width rounds up", {.width = 100.2, .devicePixelRatio = 1.5}, {151, none}},
        {"ratio below 1 counts as 1", {.width = 100, .devicePixelRatio = 0.5}, {100, none}},
        {"NaN ratio counts as 1", {.width = 100, .devicePixelRatio = kNaN}, {100, none}},
        {"infinite ratio counts as 1", {.width = 100, .devicePixelRatio = kInf}, {100, none}},
        {"width wins over height", {.width = 100, .height = 400, .devicePixelRatio = 1}, {100, none}},
        {"unknown width: the height", {.width = kNaN, .height = 50, .devicePixelRatio = 2}, {none, 100}},
        {"infinite width: the height", {.width = kInf, .height = 5, .devicePixelRatio = 1}, {none, 24}},
        {"no known side", {.width = 0, .height = -1}, {}},
        {"animated without sizes", {.width = 100, .height = 100, .animated = true}, {}},
        {"animated .gif with decode width 64", {.width = 100, .decodeWidth = 64, .animated = true}, {64, none}},
        {"decode width wins", {.width = 100, .devicePixelRatio = 2, .decodeWidth = 64}, {64, none}},
        {"max width stands in for decode width", {.width = 100, .maxWidth = 300}, {300, none}},
        {"decode height with max width", {.width = 100, .maxWidth = 300, .decodeHeight = 80}, {300, 80}},
        {"decode width over max width", {.maxWidth = 300, .decodeWidth = 120}, {120, none}},
    };
    for (const auto& c : cases) {
        const ImageDecodeSize got = imageDecodeSize(c.input);
        EXPECT_EQ(got.width, c.expected.width) << c.name;
        EXPECT_EQ(got.height, c.expected.height) << c.name;
    }
}

TEST(AppImageAnimatedUrlTest, ReadsThePathOnly) {
    const struct {
        const char* address;
        bool animated;
    } cases[] = {
        {"https://cdn.example/a.webp", true},
        {"https://cdn.example/a.WEBP?w=100", true},
        {"https://cdn.example/a.gif#frame", true},
        {"https://cdn.example/dir/a.apng", true},
        {"/uploads/a.gif?x=1", true},
        {"a.gif?x", true},
        {"https://cdn.example/a.png", false},
        {"https://cdn.example/a.png?as=.gif", false},
        {"https://cdn.example/webp", false},
        {"https://cdn.example/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isAnimatedImageUrl(QString::fromUtf8(c.address)), c.animated) << c.address;
}

}  // namespace
}  // namespace quorvinel
