// The catalog cards' rules as tables: kind badges and tile labels, compact
// counts, the episode badge's width in a real font, the card's compact rule
// and text metrics, the description excerpt, the tile's picture and meta
// line, the category card's summary and rating, the sheet height, the
// speech locale, the extra-category options and the layout glyphs' geometry
// and pixels.

#include "core/ui/hidden_painter_check.h"
#include "shell/home/anime_layout_mode_glyph.h"
#include "shell/home/catalog_card_rules.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel::home {
namespace {

AnimeDetails animeWith(std::optional<QString> code, std::optional<QString> episode, std::optional<QString> type) {
    AnimeDetails::Fields fields;
    fields.id = 1;
    fields.title = QStringLiteral("Тайтл");
    fields.badgeCode = std::move(code);
    fields.currentEpisodeLabel = std::move(episode);
    fields.type = std::move(type);
    return AnimeDetails(fields);
}

TEST(CatalogCardRulesTest, KindBadgeStyleAndTheTwoLabelRules) {
    struct Case {
        std::optional<QString> code;
        const char* style;  // "" for none
    };
    for (const Case& c : {Case{QStringLiteral(" Movie "), "Movie"}, Case{QStringLiteral("MOVIE"), "Movie"},
                          Case{QStringLiteral("movies"), ""}, Case{QStringLiteral("ova"), "Ova"},
                          Case{QStringLiteral("full"), "Full"}, Case{QStringLiteral("anons"), "Anons"},
                          Case{QStringLiteral("ongoing"), ""}, Case{QStringLiteral("predpokaz"), ""},
                          Case{QStringLiteral("100"), ""}, Case{QStringLiteral("  "), ""}, Case{std::nullopt, ""}}) {
        SCOPED_TRACE(c.code.value_or("<none>").toStdString());
        const auto style = titleKindBadgeStyleFor(c.code);
        EXPECT_EQ(style ? style->label : QString(), QString::fromUtf8(c.style));
    }
    EXPECT_EQ(titleKindBadgeStyleFor(QStringLiteral("movie"))->gradientStart, QColor::fromRgba(0xA83FA2FF));

    struct TileCase {
        const char* name;
        AnimeDetails anime;
        const char* label;
    };
    const QString episode = QStringLiteral("12 серия");
    for (const TileCase& c : {
             TileCase{"ongoing with label", animeWith("ongoing", episode, std::nullopt), "12 серия"},
             TileCase{"ongoing without label", animeWith("ongoing", std::nullopt, "Сериал"), ""},
             TileCase{"anons beats label", animeWith("anons", episode, std::nullopt), "Анонс"},
             TileCase{"ova upper case", animeWith("ova", std::nullopt, std::nullopt), "OVA"},
             TileCase{"predpokaz falls to label", animeWith("predpokaz", episode, std::nullopt), "12 серия"},
             TileCase{"label whatever type", animeWith(std::nullopt, episode, "OVA"), "12 серия"},
             TileCase{"film type", animeWith(std::nullopt, std::nullopt, "Фильм"), "Movie"},
             TileCase{"ona type", animeWith(std::nullopt, std::nullopt, " ONA "), "ONA"},
             TileCase{"ova before ona", animeWith(std::nullopt, std::nullopt, "ova/ona"), "OVA"},
             TileCase{"full type", animeWith(std::nullopt, std::nullopt, "Full"), "Full"},
             TileCase{"nothing", animeWith(std::nullopt, "  ", "ТВ"), ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogTileKindLabel(c.anime), QString::fromUtf8(c.label));
    }
}

TEST(CatalogCardRulesTest, CompactCountKeepsItsDecimal) {
    struct Case {
        qint64 count;
        const char* text;
    };
    for (const Case& c : {Case{-5, "0"}, Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0K"}, Case{1500, "1.5K"},
                          Case{999999, "1000.0K"}, Case{1000000, "1.0M"}, Case{1234567, "1.2M"}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(formatCompactCount(c.count), QString::fromLatin1(c.text));
    }
}

TEST(CatalogCardRulesTest, EpisodeBadgeIsAsWideAsItsWidestSample) {
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& sample : episodeLabelBadgeSamples()) widest = std::max(widest, metrics.horizontalAdvance(sample));
    ASSERT_GT(widest, 20);
    const double regular = std::ceil(2 * 8 + 14 + 4 + 5 + widest);
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("1 серия"), false, 1000, font), regular);
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("12 серия"), false, 1000, font), regular) << "badges line up";
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("1 серия"), true, 1000, font), std::ceil(2 * 6 + 11.5 + 2.5 + 4 + widest));
    const QString longLabel = QStringLiteral("1245-1234 серия (русская озвучка)");
    EXPECT_GT(episodeLabelBadgeWidth(longLabel, false, 1000, font), regular);
    EXPECT_EQ(episodeLabelBadgeWidth(longLabel, false, 60, font), 60) << "capped by the maximum";
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("   "), false, 1000, font), 0);
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("1"), false, -5, font), 1);
    EXPECT_EQ(episodeLabelBadgeWidth(QStringLiteral("1"), false, std::numeric_limits<double>::quiet_NaN(), font),
              regular);
}

TEST(CatalogCardRulesTest, CardCompactRuleAndTextMetrics) {
    struct Case {
        double width, ratio;
        bool compact;
    };
    for (const Case& c : {Case{379, 1, true}, Case{380, 1, false}, Case{420, 2.5, true}, Case{420, 2.0, false},
                          Case{430, 2.05, true}, Case{431, 2.05, false}, Case{1280, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " @" << c.ratio);
        EXPECT_EQ(animeCardCompact(c.width, c.ratio), c.compact);
    }

    const AnimeCardMetrics tiny = AnimeCardMetrics::of(6, 93, false);
    EXPECT_TRUE(tiny.veryNarrow);
    EXPECT_EQ(tiny.titleLines, 1);
    EXPECT_DOUBLE_EQ(tiny.titleSize, 11.8);
    EXPECT_DOUBLE_EQ(AnimeCardMetrics::of(6, 93, true).titleSize, 11.2);
    EXPECT_FALSE(tiny.showType);
    const AnimeCardMetrics narrow3 = AnimeCardMetrics::of(3, 164, false);
    EXPECT_EQ(narrow3.titleLines, 1);
    EXPECT_FALSE(narrow3.showType);
    const AnimeCardMetrics wide3 = AnimeCardMetrics::of(3, 165, false, 14.5, 11);
    EXPECT_EQ(wide3.titleLines, 2);
    EXPECT_TRUE(wide3.showType);
    EXPECT_DOUBLE_EQ(wide3.titleSize, 14.5) << "the theme's size";
    const AnimeCardMetrics large = AnimeCardMetrics::of(2, 0, false);
    EXPECT_TRUE(large.largeCards);
    EXPECT_DOUBLE_EQ(large.titleSize, 14);
    EXPECT_DOUBLE_EQ(AnimeCardMetrics::of(2, 200, true).titleSize, 12.4);

    EXPECT_TRUE(gridBadgeSmall(141, 1280, 3, false));
    EXPECT_FALSE(gridBadgeSmall(142, 1280, 3, false));
    EXPECT_DOUBLE_EQ(gridBadgeMaxWidth(300, 1280, 3, false), 286);
    EXPECT_DOUBLE_EQ(gridBadgeMaxWidth(40, 1280, 6, false), 44) << "never below 44";
    EXPECT_DOUBLE_EQ(gridBadgeMaxWidth(0, 412, 2, false), 412 / 2.0 - 12 - 14) << "from the media width";
}

TEST(CatalogCardRulesTest, DescriptionExcerptCutsOnCodePoints) {
    const QString blankless = QString(700, QLatin1Char('a'));
    EXPECT_EQ(descriptionExcerptOf(QString(680, QLatin1Char('a'))), QString(680, QLatin1Char('a')));
    EXPECT_EQ(descriptionExcerptOf(QString(681, QLatin1Char('a'))), QString(680, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(descriptionExcerptOf(blankless), QString(680, QLatin1Char('a')) + QChar(0x2026)) << "mid-word cut";

    // A blank after 560 is where the cut falls; one before is not.
    const QString words = QString(600, QLatin1Char('b')) + QLatin1Char(' ') + QString(200, QLatin1Char('c'));
    EXPECT_EQ(descriptionExcerptOf(words), QString(600, QLatin1Char('b')) + QChar(0x2026));
    const QString early = QString(500, QLatin1Char('b')) + QLatin1Char(' ') + QString(300, QLatin1Char('c'));
    EXPECT_EQ(descriptionExcerptOf(early).size(), 681);

    // Emoji are one code point each: 679 letters and an emoji fit whole;
    // a cut after 680 code points never splits a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString fits = QString(679, QLatin1Char('d')) + emoji;
    EXPECT_EQ(descriptionExcerptOf(fits), fits);
    const QString cut = descriptionExcerptOf(QString(679, QLatin1Char('d')) + emoji + emoji);
    EXPECT_EQ(cut, fits + QChar(0x2026));
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());

    EXPECT_EQ(descriptionExcerptOf(QStringLiteral(" Первый абзац.\n\n\tВторой  абзац. ")),
              QStringLiteral("Первый абзац. Второй абзац."));
    EXPECT_EQ(descriptionExcerptOf(QStringLiteral(" \n ")), QString());
}

TEST(CatalogCardRulesTest, TilePictureMetaAndCategoryCardTexts) {
    AnimeDetails::Fields fields;
    fields.poster = QStringLiteral("  ");
    fields.screenshots = {QStringLiteral(" "), QStringLiteral("https://img.invalid/s2.jpg")};
    fields.year = QStringLiteral("2019");
    EXPECT_EQ(catalogTileImageUrl(AnimeDetails(fields)), QStringLiteral("https://img.invalid/s2.jpg"));
    EXPECT_EQ(catalogTileMetaLine(AnimeDetails(fields)), QStringLiteral("2019")) << "no separator";
    fields.type = QStringLiteral("ТВ");
    fields.genre = QStringLiteral(" Драма ");
    EXPECT_EQ(catalogTileMetaLine(AnimeDetails(fields)), QStringLiteral("2019 • ТВ • Драма"));
    fields.screenshots.clear();
    EXPECT_EQ(catalogTileImageUrl(AnimeDetails(fields)), std::nullopt);
    fields.poster = QStringLiteral("https://img.invalid/p.jpg");
    EXPECT_EQ(catalogTileImageUrl(AnimeDetails(fields)), QStringLiteral("https://img.invalid/p.jpg"));

    AnimeDetails::Fields cat;
    for (const char* name : {"2019", "Сериалы", "Драма", " Сериалы ", "", "Комедия", "Романтика"}) {
        cat.categories << AnimeCategory{0, QString::fromUtf8(name)};
    }
    EXPECT_EQ(categoryGenresSummary(AnimeDetails(cat)), QStringLiteral("Сериалы, Драма, Комедия"));
    cat.genre = QStringLiteral(" Меха ");
    EXPECT_EQ(categoryGenresSummary(AnimeDetails(cat)), QStringLiteral("Меха"));
    EXPECT_EQ(categoryGenresSummary(AnimeDetails()), QString());

    struct Rating {
        std::optional<double> value;
        const char* text;
    };
    for (const Rating& r : {Rating{std::nullopt, "—"}, Rating{0, "—"}, Rating{-1, "—"},
                            Rating{std::numeric_limits<double>::quiet_NaN(), "—"},
                            Rating{std::numeric_limits<double>::infinity(), "—"}, Rating{8, "8.0"},
                            Rating{7.46, "7.5"}}) {
        EXPECT_EQ(categoryRatingText(r.value), QString::fromUtf8(r.text));
    }
}

TEST(CatalogCardRulesTest, SheetHeightLocaleAndExtraCategories) {
    struct Sheet {
        double w, h, inset, height;
    };
    for (const Sheet& s : {Sheet{1920, 1080, 0, 948}, Sheet{400, 300, 0, 280}, Sheet{1000, 600, 24, 600 - 24 - 96},
                           Sheet{400, 900, 0, 900 - 66}, Sheet{400, 500, 0, 500 - 40}, Sheet{300, 340, 0, 340 - 28},
                           Sheet{std::numeric_limits<double>::quiet_NaN(), 800, 0, 280}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        EXPECT_DOUBLE_EQ(filterSheetMaxHeight(s.w, s.h, s.inset), s.height);
    }

    struct Locale {
        QStringList offered;
        std::optional<QString> picked;
    };
    for (const Locale& l : {Locale{{"en_US", "uk_UA"}, QStringLiteral("uk_UA")},
                            Locale{{"de_DE", "en_US", "ru_RU"}, QStringLiteral("ru_RU")},
                            Locale{{"de_DE", "fr_FR"}, QStringLiteral("de_DE")}, Locale{{}, std::nullopt}}) {
        EXPECT_EQ(pickSpeechLocale(l.offered), l.picked);
    }

    const QList<SiteCategory> site = {{4, 0, 1, "Аниме"},    {30, 4, 3, "Драма"},  {31, 4, 2, " Меха "},
                                      {84, 4, 1, "Анонсы"},  {277, 4, 1, "Китай"}, {338, 4, 1, "Скрытая"},
                                      {32, 4, 2, "Комедия"}, {33, 4, 9, "  "},     {40, 7, 1, "Другое"}};
    QList<qint64> ids;
    for (const ExtraCategoryOption& option : extraCategoryOptionsFrom(site)) ids << option.id;
    EXPECT_EQ(ids, (QList<qint64>{32, 31, 30})) << "by position, then name";
    EXPECT_EQ(extraCategoryOptionsFrom(site)[1].name, QStringLiteral("Меха"));
    QList<qint64> builtIn;
    for (const ExtraCategoryOption& option : builtInExtraCategoryOptions()) builtIn << option.id;
    EXPECT_EQ(builtIn.size(), 6);
    EXPECT_FALSE(builtIn.contains(84));
    EXPECT_EQ(builtIn.front(), 200) << "3D sorts first by name";
}

TEST(CatalogCardRulesTest, LayoutGlyphGeometryAndPixels) {
    struct Size {
        const char* mode;
        double s;
        QSizeF size;
        int boxes;
    };
    for (const Size& c : {Size{"grid4", 12, {20, 15}, 4}, Size{"grid2", 12, {16, 15}, 2}, Size{"grid6", 12, {20, 17}, 6},
                          Size{"grid3", 16, {24, 19}, 3}, Size{"list", 12, {20, 14}, 6},
                          Size{"description", 16, {30, 22}, 5}, Size{"bogus", 12, {16, 15}, 2}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(animeLayoutModeGlyphSize(QString::fromLatin1(c.mode), c.s), c.size);
        EXPECT_EQ(animeLayoutModeGlyphBoxes(QString::fromLatin1(c.mode), c.s).size(), c.boxes);
    }
    const QList<GlyphBox> grid6 = animeLayoutModeGlyphBoxes(QStringLiteral("grid6"), 12);
    const double expected[] = {1.0, 0.94, 0.88, 0.82, 0.76, 0.70};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(grid6[i].opacity, expected[i], 1e-9);
    EXPECT_NEAR(grid6[3].rect.y(), grid6[0].rect.bottom() + 2, 1e-9) << "two rows 2 px apart";
    for (const GlyphBox& box : animeLayoutModeGlyphBoxes(QStringLiteral("grid6"), 60)) EXPECT_GE(box.opacity, 0.58);

    // Pixels: grid4's first cell is opaque, the gap between cells empty.
    QImage image(20, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintAnimeLayoutModeGlyph(&painter, QStringLiteral("grid4"), 12, Qt::white);
    }
    const QList<GlyphBox> grid4 = animeLayoutModeGlyphBoxes(QStringLiteral("grid4"), 12);
    const QPoint firstCentre = grid4[0].rect.center().toPoint();
    EXPECT_EQ(qAlpha(image.pixel(firstCentre)), 255);
    EXPECT_EQ(qAlpha(image.pixel(int(grid4[0].rect.right() + 1), firstCentre.y())), 0) << "the gap";
    const int lastAlpha = qAlpha(image.pixel(grid4[3].rect.center().toPoint()));
    EXPECT_NEAR(lastAlpha, 255 * 0.82, 3) << "cells fade to the right";
}

QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenHomeGlyphs, AnimeLayoutModeGlyph, AnimeStatsTabIcon)

}  // namespace
}  // namespace quorvinel::home
