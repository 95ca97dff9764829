#include "core/titles/anime_details.h"
#include "shell/title/title_media_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace title_media_rules_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TitleMediaRules, ScrollFlagsKeepOnePixelOfTolerance) {
    struct Case {
        double min, max, offset;
        TaxonomyScrollFlags want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, 0, {false, false, false}},
             {0, 1, 0, {false, false, false}},      // fits within the tolerance
             {0, 1.5, 0, {true, false, true}},
             {0, 300, 1, {true, false, true}},      // one pixel in is still the start
             {0, 300, 1.5, {true, true, true}},
             {0, 300, 299, {true, true, false}},    // one pixel short is the end
             {0, 300, 298.5, {true, true, true}},
             {-40, 260, 260, {true, true, false}},  // an origin other than 0
             {0, 300, kNaN, {true, false, true}},
         }) {
        EXPECT_EQ(taxonomyScrollFlags(c.min, c.max, c.offset), c.want) << c.min << " " << c.max << " " << c.offset;
    }
}

TEST(TitleMediaRules, ArrowStepIsClampedAndNeverPassesAnEnd) {
    for (const auto& [viewport, step] : std::initializer_list<std::pair<double, double>>{
             {200, 152}, {100, 120}, {500, 280}, {0, 120}, {kNaN, 120}, {kInf, 120}}) {
        EXPECT_DOUBLE_EQ(taxonomyArrowStep(viewport), step) << viewport;
    }
    EXPECT_DOUBLE_EQ(taxonomyArrowTarget(0, 200, 1, 0, 900), 152);
    EXPECT_DOUBLE_EQ(taxonomyArrowTarget(800, 200, 1, 0, 900), 900);
    EXPECT_DOUBLE_EQ(taxonomyArrowTarget(100, 500, -1, 0, 900), 0);
    // An extent that shrank under the offset: the target is the new end.
    EXPECT_DOUBLE_EQ(taxonomyArrowTarget(400, 200, 1, 0, -10), 0);
}

TEST(TitleMediaRules, WheelMovesTheRowOnlyWhereItCanGo) {
    struct Case {
        double dx, dy, offset;
        std::optional<double> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, 40, 0, 40.0},               // a vertical turn scrolls sideways
             {0, -40, 0, std::nullopt},      // at the start: the page scrolls
             {0, 40, 300, std::nullopt},     // at the end
             {0, 40, 299.5, std::nullopt},   // within a pixel of the end counts as the end
             {0, -500, 200, 0.0},
             {30, 10, 100, 130.0},           // the dominant axis wins
             {-10, 30, 100, 130.0},
             {0, 0, 100, std::nullopt},
             {kNaN, 0, 100, std::nullopt},
         }) {
        const std::optional<double> got = taxonomyWheelTarget(c.dx, c.dy, c.offset, 0, 300);
        EXPECT_EQ(got.has_value(), c.want.has_value()) << c.dx << " " << c.dy << " " << c.offset;
        if (got && c.want) EXPECT_DOUBLE_EQ(*got, *c.want);
    }
}

TEST(TitleMediaRules, PeopleTabFollowsTheLists) {
    struct Case {
        int current;
        qsizetype characters, screenshots;
        int want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, 0, 3, 1}, {1, 2, 0, 0}, {1, 2, 3, 1}, {0, 2, 3, 0}, {1, 0, 0, 1}}) {
        EXPECT_EQ(syncPeopleTab(c.current, c.characters, c.screenshots), c.want);
    }
}

TEST(TitleMediaRules, PrefetchTakesTwoPicturesOfEachList) {
    const QList<AnimeCharacter> characters{{"a", std::nullopt}, {"b", QStringLiteral("http://h/b.png")},
                                           {"c", QStringLiteral("http://h/c.png")}};
    EXPECT_EQ(peoplePrefetchUrls(characters, {"  ", "http://h/1.png", "", "http://h/2.png", "http://h/3.png"}),
              (QStringList{"http://h/b.png", "http://h/1.png", "http://h/2.png"}));
    EXPECT_TRUE(peoplePrefetchUrls({}, {}).isEmpty());
}

TEST(TitleMediaRules, GalleryCardBounds) {
    struct Case {
        GalleryKind kind;
        double w, h;
        bool wide;
        QString caption;
        double maxWidth, maxHeight, bottom;
    };
    const auto C = GalleryKind::Character;
    const auto S = GalleryKind::Screenshot;
    for (const Case& c : std::initializer_list<Case>{
             {S, 1200, 820, true, "", 1048, 672.4, 28},     // 1200 − 2 × 76; min(716, 0.82 × 820)
             {S, 1199, 820, true, "", 920, 672.4, 28},
             {S, 2400, 1400, true, "", 1120, 1148, 28},
             {S, 800, 600, false, "x", 764, 442, 94},       // 600 − 64 − 94
             {C, 1280, 820, true, "Мира", 440, 574, 94},
             {C, 400, 800, false, "   ", 360, 560, 28},     // blanks are no caption
             {C, 100, 100, false, "", 120, 160, 28},        // a tiny screen keeps 120 × 160
             {S, kNaN, -5, true, "", 120, 160, 28},
         }) {
        const GalleryCardBounds b = galleryCardBounds(c.kind, c.w, c.h, c.wide, c.caption);
        EXPECT_DOUBLE_EQ(b.maxWidth, c.maxWidth) << c.w << "x" << c.h;
        EXPECT_NEAR(b.maxHeight, c.maxHeight, 1e-9) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(b.bottomMargin, c.bottom) << c.w << "x" << c.h;
    }
    EXPECT_DOUBLE_EQ(galleryCardBounds(S, 1280, 700, true, "").topMargin, 76);
    EXPECT_DOUBLE_EQ(galleryCardBounds(S, 1280, 699, true, "").topMargin, 64);
}

TEST(TitleMediaRules, CharactersSheetHeightColumnsAndCells) {
    for (const auto& [h, want] : std::initializer_list<std::pair<double, double>>{
             {900, 640}, {700, 532}, {0, 0}, {kNaN, 0}}) {
        EXPECT_DOUBLE_EQ(charactersSheetHeight(h), want) << h;
    }
    for (const auto& [w, want] : std::initializer_list<std::pair<double, int>>{
             {340, 3}, {349.9, 3}, {350, 4}, {400, 4}, {559.9, 4}, {560, 6}, {600, 6}, {kNaN, 3}}) {
        EXPECT_EQ(charactersSheetColumns(w), want) << w;
    }
    for (const auto& [scale, want] : std::initializer_list<std::pair<double, double>>{
             {1.0, 0.7}, {1.35, 0.7}, {1.4, 0.63}, {3.0, 0.63}, {0.5, 0.7}}) {
        EXPECT_DOUBLE_EQ(charactersSheetCellAspect(scale), want) << scale;
    }
}

TEST(TitleMediaRules, StripCapacities) {
    for (const auto& [w, want] : std::initializer_list<std::pair<double, int>>{
             {70, 1}, {77, 1}, {78, 1}, {149, 1}, {150, 2}, {300, 3}, {306, 4}, {5000, 4},
             {0, 1}, {-5, 1}, {kNaN, 1}, {kInf, 1}}) {
        EXPECT_EQ(characterStripCapacity(w), want) << w;
    }
    for (const auto& [w, want] : std::initializer_list<std::pair<double, int>>{
             {45, 1}, {49, 1}, {50, 1}, {95, 1}, {96, 2}, {150, 3}, {200, 4}, {5000, 4},
             {0, 1}, {-1, 1}, {kNaN, 1}, {kInf, 1}}) {
        EXPECT_EQ(screenshotStripCapacity(w), want) << w;
    }
    struct Case {
        int capacity, count;
        StripSlots want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {3, 5, {2, 3}}, {3, 3, {3, 0}}, {1, 2, {0, 2}}, {3, 10, {2, 8}}, {4, 0, {0, 0}}, {1, 1, {1, 0}}}) {
        EXPECT_EQ(stripSlots(c.capacity, c.count), c.want) << c.capacity << " " << c.count;
    }
}

TEST(TitleMediaRules, PreviewHeightAndPageClamp) {
    EXPECT_DOUBLE_EQ(mobileMediaPreviewHeight(true, 1.5), 137);
    EXPECT_DOUBLE_EQ(mobileMediaPreviewHeight(true, 3.0), 146);
    EXPECT_DOUBLE_EQ(mobileMediaPreviewHeight(false, 1.0), 154);
    EXPECT_DOUBLE_EQ(mobileMediaPreviewHeight(false, 0.5), 154);
    EXPECT_EQ(clampPage(3, 2), 1);
    EXPECT_EQ(clampPage(-1, 4), 0);
    EXPECT_EQ(clampPage(2, 0), 0);
}

TEST(TitleMediaRules, PhoneEntries) {
    AnimeDetails::Fields f;
    f.id = 1;
    f.characters = {{QStringLiteral("<b>Рин</b>"), QStringLiteral("http://h/r.png")},
                    {QStringLiteral("  "), std::nullopt},
                    {QStringLiteral("&lt;i&gt;&lt;/i&gt;"), std::nullopt},
                    {QStringLiteral(" Мира "), std::nullopt}};
    f.screenshots = {QStringLiteral(" http://h/1.png "), QString(), QStringLiteral("   "), QStringLiteral("http://h/2.png")};
    const AnimeDetails anime(f);
    const QList<AnimeCharacterEntry> entries = mobileCharacterEntries(anime, true);
    QStringList names;
    QList<int> indexes;
    for (const AnimeCharacterEntry& e : entries) {
        names << e.displayName;
        indexes << e.index;
    }
    EXPECT_EQ(names, (QStringList{"Рин", "Персонаж 2", "Персонаж 3", "Мира"}));
    EXPECT_EQ(indexes, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(entries[0].character.imageUrl, std::optional<QString>("http://h/r.png"));
    EXPECT_TRUE(mobileCharacterEntries(anime, false).isEmpty());
    EXPECT_EQ(mobileScreenshotEntries(anime, true), (QStringList{"http://h/1.png", "http://h/2.png"}));
    EXPECT_TRUE(mobileScreenshotEntries(anime, false).isEmpty());
}

}  // namespace title_media_rules_test
}  // namespace quorvinel
