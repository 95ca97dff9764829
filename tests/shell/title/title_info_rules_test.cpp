#include "core/ui/lazy_reveal.h"
#include "shell/title/release_countdown.h"
#include "shell/title/title_info_rules.h"
#include "shell/title/title_taxonomy.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

AnimeDetails titleWith(QList<AnimeCategory> categories, QString year = {}, QString type = {}, QString genre = {},
                       int episodes = 0) {
    AnimeDetails::Fields f;
    f.id = 9105;
    f.title = QStringLiteral("Ветер над равниной");
    f.categories = std::move(categories);
    if (!year.isEmpty()) f.year = year;
    if (!type.isEmpty()) f.type = type;
    if (!genre.isEmpty()) f.genre = genre;
    for (int i = 0; i < episodes; ++i) f.episodes.append({QStringLiteral("%1 серия").arg(i + 1), QStringLiteral("x")});
    return AnimeDetails(f);
}

QStringList labels(const QList<TaxonomyChip>& chips) {
    QStringList out;
    for (const TaxonomyChip& chip : chips) out << chip.label;
    return out;
}

TEST(TitleTaxonomyTest, ThemesGenresAndTheirFallbacks) {
    struct Case {
        const char* what;
        QList<AnimeCategory> categories;
        CategoryNames names;
        QString year;
        QString genreText;
        QStringList themes;
        QStringList genres;
    };
    const Case cases[] = {
        {"the first of «Ёкаи» and «екаи» wins; a genre id is a genre, not a theme",
         {{108, "Ёкаи"}, {120, "екаи"}, {121, "Путешествия"}, {22, "Для детей"}}, {}, {}, {},
         {"Ёкаи", "Путешествия"}, {"Для детей"}},
        {"one theme: every other non-type, non-genre category instead",
         {{4, "Аниме"}, {6, "Онгоинги"}, {10, "Овы"}, {108, "Ёкаи"}, {999, "Разное"}, {22, "Для детей"}}, {}, {}, {},
         {"Онгоинги", "Ёкаи", "Разное"}, {"Для детей"}},
        {"a four-digit name is dropped only when it is the year",
         {{108, "Ёкаи"}, {130, "2019"}, {131, "2018"}}, {}, "2019", {}, {"Ёкаи", "2018"}, {}},
        {"blank names come from the map, else «Категория N»",
         {{108, ""}, {109, ""}, {24, ""}}, {{108, "Ёкаи"}, {24, "История"}}, {}, {},
         {"Ёкаи", "Категория 109"}, {"История"}},
        {"no genre ids: the genre text, split and without the themes' names",
         {{108, "Ёкаи"}, {109, "Комедия"}}, {}, {}, "Экшен, комедия/Драма; Экшен", {"Ёкаи", "Комедия"},
         {"Экшен", "Драма"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TitleTaxonomy t = buildTaxonomy(titleWith(c.categories, c.year, {}, c.genreText), c.names);
        EXPECT_EQ(labels(t.themes), c.themes);
        EXPECT_EQ(labels(t.genres), c.genres);
    }
    // Chips from categories open them; chips from the genre text do not.
    const TitleTaxonomy t = buildTaxonomy(titleWith({{108, "Ёкаи"}}, {}, {}, "Экшен"), {});
    EXPECT_EQ(t.themes.value(0).categoryId, std::optional<qint64>(108));
    EXPECT_EQ(t.genres.value(0).categoryId, std::nullopt);
}

TEST(TitleTaxonomyTest, MetaChipsYearAndTypeCategories) {
    // The year opens a category found only in the names map (the smallest id
    // among equal names); the type chip opens 10 before 9 before 17.
    const CategoryNames names{{341, "2024"}, {340, "2024"}, {9, "Фильмы"}};
    const TitleTaxonomy t = buildTaxonomy(
        titleWith({{17, "Сериалы"}, {9, ""}, {10, "Овы"}}, "2024", "ТВ (12 эп.), 24 мин."), names);
    ASSERT_EQ(t.metaChips.size(), 4);
    EXPECT_EQ(t.metaChips[0], (TitleMetaChip{"year", TitleMetaChipIcon::Calendar, "2024", 340, "2024"}));
    EXPECT_EQ(t.metaChips[1], (TitleMetaChip{"type-0", TitleMetaChipIcon::Tv, "ТВ", 10, "Овы"}));
    EXPECT_EQ(t.metaChips[2], (TitleMetaChip{"type-1", TitleMetaChipIcon::Episodes, "12 эп.", std::nullopt, {}}));
    EXPECT_EQ(t.metaChips[3], (TitleMetaChip{"type-2", TitleMetaChipIcon::Clock, "24 мин.", std::nullopt, {}}));

    const TitleTaxonomy plain = buildTaxonomy(titleWith({{9, ""}}, "1999", "OVA / ONA"), names);
    EXPECT_EQ(plain.metaChips[0].categoryId, std::nullopt);  // no category is named 1999
    ASSERT_EQ(plain.metaChips.size(), 2);
    EXPECT_EQ(plain.metaChips[1].label, "OVA / ONA");  // "/" does not split chips
    EXPECT_EQ(plain.metaChips[1].categoryName, "Фильмы");

    const QList<TitleMetaChip> count = buildTypeChips(QStringLiteral("（12 эп.）"), std::nullopt);
    ASSERT_EQ(count.size(), 1);
    EXPECT_EQ(count[0].key, "type-0");
    EXPECT_EQ(count[0].icon, TitleMetaChipIcon::Episodes);
    EXPECT_TRUE(buildTypeChips(QStringLiteral("   "), std::nullopt).isEmpty());
}

TEST(TitleTaxonomyTest, TypeMetadataTable) {
    struct Case {
        QString type;
        int episodes;
        QList<AnimeCategory> categories;
        TitleTypeMetadata expected;
    };
    const Case cases[] = {
        {"ТВ (12 эп.), 24 мин.", 0, {}, {"2024", "ТВ", "12 эпизодов", "24 мин.", false}},
        {"Фильм, 1.5 часа", 1, {}, {"2024", "Фильм", "1 эпизод", "1.5 ч.", true}},
        {"ТВ, 1,5 часа", 0, {}, {"2024", "ТВ", "", "1,5 ч.", false}},
        {"OVA / ONA", 0, {}, {"2024", "OVA", "", "", false}},
        {"0 эп.", 5, {}, {"2024", "", "", "", false}},  // a count of 0 shows nothing, not the list's 5
        {"ТВ", 3, {{9, ""}}, {"2024", "ТВ", "3 эпизода", "", true}},
        {"Movie, 90 minutes", 0, {}, {"2024", "Movie", "", "90 мин.", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(parseTitleTypeMetadata(titleWith(c.categories, " 2024 ", c.type, {}, c.episodes)), c.expected);
    }
}

TEST(TitleTaxonomyTest, TextRules) {
    EXPECT_EQ(normalizeTaxonomyText(QStringLiteral("  Ёкай \t  Мир ")), "екай мир");
    EXPECT_EQ(normalizeTaxonomyText(QStringLiteral("екаи")), normalizeTaxonomyText(QStringLiteral("Ёкаи")));
    EXPECT_EQ(categoryDisplayName({123, "  "}, {}), "Категория 123");
    EXPECT_EQ(categoryDisplayName({123, " Ёкаи "}, {{123, "Другое"}}), "Ёкаи");

    const struct {
        qint64 n;
        const char* form;
    } plural[] = {{1, "one"},  {3, "few"},  {5, "many"}, {11, "many"}, {12, "many"}, {14, "many"}, {21, "one"},
                  {22, "few"}, {112, "many"}, {0, "many"}, {-2, "few"}, {std::numeric_limits<qint64>::min(), "many"}};
    for (const auto& c : plural) EXPECT_EQ(russianPluralForm(c.n, "one", "few", "many"), c.form) << c.n;
    EXPECT_EQ(episodeCountTemplate(21), "{count} эпизод");

    for (const auto& [in, out] : std::initializer_list<std::pair<QString, QString>>{
             {"12 серия", "12"}, {"Серия", "Серия"}, {"  4   эп. ", "4"}, {"Episode", "Episode"}, {"", ""},
             {"Финал", "Финал"}}) {
        EXPECT_EQ(stripEpisodeWord(in), out) << in.toStdString();
    }
    EXPECT_TRUE(isFilmTypeLabel(QStringLiteral("Полнометражный фильм")));
    EXPECT_FALSE(isFilmTypeLabel(QStringLiteral("  ")));
    EXPECT_TRUE(isHourUnit(QStringLiteral("Часа")));
    EXPECT_FALSE(isHourUnit(QStringLiteral("мин")));
}

TEST(TitleInfoRulesTest, WideColumnAndBlocks) {
    for (const auto& [w, expected] : std::initializer_list<std::pair<double, double>>{
             {1248, 340}, {1000, 300}, {600, 250}, {-5, 250}, {kNaN, 340}, {kInf, 340}}) {
        EXPECT_DOUBLE_EQ(wideInfoLeftColumnWidth(w), expected) << w;
    }
    const TitleInfoBlocks off = titleInfoBlocksFor(true, false, true, true, true, 0, 2);
    EXPECT_FALSE(off.showDescription);  // the setting hides it, the tab stays
    EXPECT_TRUE(off.hasGallery);
    EXPECT_FALSE(titleInfoBlocksFor(true, true, true, false, true, 0, 2).hasGallery);
    EXPECT_FALSE(titleInfoBlocksFor(false, true, true, true, true, 3, 3).showCharacters);

    EXPECT_TRUE(wideInfoPeopleInLeftColumn(true, true, false, false));
    EXPECT_FALSE(wideInfoPeopleInLeftColumn(true, false, true, false));  // a tablet without a next episode
    EXPECT_TRUE(wideInfoPeopleInLeftColumn(true, false, true, true));
    EXPECT_FALSE(wideInfoPeopleInLeftColumn(false, true, false, true));

    EXPECT_FALSE(descriptionFolds(QString(160, u'а')));
    EXPECT_TRUE(descriptionFolds(QString(161, u'а')));
    EXPECT_FALSE(descriptionFolds(QStringLiteral("\n\n") + QString(160, u'а') + QStringLiteral("  \n")));
}

TEST(TitleInfoRulesTest, ReleasePanelSplitAndCarousels) {
    const auto layout = [](double width, int chips, bool future = true, bool landscape = false) {
        ReleasePanelInput in;
        in.width = width;
        in.landscape = landscape;
        in.hasNextRelease = true;
        in.nextReleaseInFuture = future;
        in.metaChipCount = chips;
        in.themeCount = 2;
        in.genreCount = 2;
        return releasePanelLayoutFor(in);
    };
    struct Case {
        double width;
        int chips;
        bool future;
        bool landscape;
        bool split;
    };
    const Case cases[] = {{820, 4, true, false, true},   {819, 4, true, false, false}, {819, 3, true, false, false},
                          {560, 3, true, true, true},    {559, 3, true, true, false},  {1200, 5, true, false, false},
                          {1200, 2, true, false, false}, {1200, 4, false, false, false}, {kNaN, 4, true, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(layout(c.width, c.chips, c.future, c.landscape).split, c.split) << c.width << " " << c.chips;
    }
    EXPECT_EQ(layout(900, 4).splitHeight, 182);
    EXPECT_EQ(layout(900, 3).splitHeight, 170);

    const auto taxonomy = [](double width, int themes, int genres, bool phone, bool widePair) {
        ReleasePanelInput in;
        in.width = width;
        in.themeCount = themes;
        in.genreCount = genres;
        in.phone = phone;
        in.widePair = widePair;
        return releasePanelLayoutFor(in).taxonomy;
    };
    using A = TaxonomyArrangement;
    EXPECT_EQ(taxonomy(620, 2, 2, false, false), A::SideBySide);
    EXPECT_EQ(taxonomy(619, 2, 2, false, false), A::Tabbed);
    EXPECT_EQ(taxonomy(900, 2, 2, true, false), A::Tabbed);  // a phone tabs them at any width
    EXPECT_EQ(taxonomy(320, 2, 2, true, true), A::SideBySide);
    EXPECT_EQ(taxonomy(kInf, 2, 2, false, false), A::Tabbed);  // unbounded counts as 320
    EXPECT_EQ(taxonomy(kInf, 2, 2, false, true), A::SideBySide);
    EXPECT_EQ(taxonomy(900, 2, 0, false, false), A::Stacked);  // one kind is never tabbed
    EXPECT_EQ(taxonomy(900, 0, 0, false, false), A::None);

    ReleasePanelInput hidden;
    hidden.showRelease = false;
    hidden.hasNextRelease = true;
    hidden.nextReleaseInFuture = true;
    hidden.metaChipCount = 4;
    hidden.width = 1000;
    const ReleasePanelLayout none = releasePanelLayoutFor(hidden);
    EXPECT_FALSE(none.showCountdown || none.showMetaChips || none.split);
}

TEST(ReleaseCountdownTest, DayWordsAndUnits) {
    const struct {
        qint64 n;
        const char* word;
    } words[] = {{0, "дней"}, {1, "день"}, {2, "дня"},   {5, "дней"},  {11, "дней"},  {12, "дней"}, {14, "дней"},
                 {19, "дней"}, {21, "день"}, {22, "дня"}, {111, "дней"}, {112, "дней"}, {101, "день"}};
    for (const auto& c : words) EXPECT_EQ(countdownDayWord(c.n), c.word) << c.n;

    const CountdownUnits u = countdownUnitsFor(std::chrono::seconds(3600 + 2 * 60 + 3));
    EXPECT_EQ(u.days, 0);
    EXPECT_EQ(u.hours, 1);
    EXPECT_EQ(u.minutes, 2);
    EXPECT_EQ(u.seconds, 3);
    EXPECT_DOUBLE_EQ(countdownUnitsFor(std::chrono::hours(24 * 45)).dayProgress, 1.0);
    EXPECT_EQ(countdownUnitsFor(std::chrono::seconds(-5)).seconds, 0);

    EXPECT_EQ(lateCountdownTitle(QStringLiteral("  ")), "Не вышла серия");
    EXPECT_EQ(lateCountdownTitle(QStringLiteral(" 4 серия ")), "Не вышла 4 серия");
}

TEST(ReleaseCountdownTest, SizingTable) {
    const CountdownSizing w200 = countdownSizingFor(200, false);
    EXPECT_EQ(w200.paddingH, 10);
    EXPECT_DOUBLE_EQ(w200.innerWidth, 178);
    EXPECT_EQ(w200.gap, 4);
    EXPECT_FALSE(w200.grid);
    EXPECT_DOUBLE_EQ(w200.cellWidth, 41.5);
    EXPECT_DOUBLE_EQ(w200.ringSize, 34);  // min(41.5 × 0.95, 34)

    const CountdownSizing w120 = countdownSizingFor(120, false);
    EXPECT_EQ(w120.paddingH, 8);
    EXPECT_DOUBLE_EQ(w120.innerWidth, 102);
    EXPECT_TRUE(w120.grid);
    EXPECT_EQ(w120.gap, 6);
    EXPECT_DOUBLE_EQ(w120.cellWidth, 48);
    EXPECT_DOUBLE_EQ(w120.ringSize, 44);

    const CountdownSizing wide = countdownSizingFor(800, false);
    EXPECT_EQ(wide.paddingH, 18);
    EXPECT_DOUBLE_EQ(wide.titleFontSize, 20);
    EXPECT_LE(wide.ringSize, 84);
    EXPECT_EQ(wide.labelHeight, 18);

    for (double w : {kNaN, kInf, -40.0, 0.0}) {
        const CountdownSizing s = countdownSizingFor(w, true);
        EXPECT_TRUE(std::isfinite(s.ringSize) && s.ringSize >= 22) << w;
        EXPECT_GE(s.cellWidth, 0) << w;
        EXPECT_GE(s.titleFontSize, 13.5) << w;
    }
    EXPECT_DOUBLE_EQ(countdownSizingFor(kNaN, false).cellWidth, countdownSizingFor(320, false).cellWidth);
    EXPECT_LT(countdownSizingFor(240, true).titleFontSize, countdownSizingFor(240, false).titleFontSize);
    EXPECT_TRUE(isDenseCountdownScreen(2.5, 400));
    EXPECT_FALSE(isDenseCountdownScreen(2.5, 800));
    EXPECT_FALSE(isDenseCountdownScreen(kNaN, 400));
}

TEST(ReleaseCountdownTest, TickerStopsAtTheTargetAndRestartsOnANewOne) {
    test::FakeClock clock;
    AnimeReleaseCountdownState state;
    state.setTarget(clock::localNow().addSecs(2));
    EXPECT_TRUE(state.ticking());
    EXPECT_FALSE(state.late());
    EXPECT_EQ(state.remainingSeconds(), 2);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(state.remainingSeconds(), 1);
    EXPECT_EQ(state.units().value(3).toMap().value("value"), "1");
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(state.late());
    EXPECT_FALSE(state.ticking());
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A target in the past shows the late card at once and starts no ticker.
    state.setTarget(clock::localNow().addDays(-400));
    EXPECT_TRUE(state.late());
    EXPECT_FALSE(state.ticking());
    // A new target ahead starts again; the state's end stops it.
    {
        AnimeReleaseCountdownState other;
        other.setTarget(clock::localNow().addSecs(90061));
        EXPECT_TRUE(other.ticking());
        const QVariantList units = other.units();
        EXPECT_EQ(units.value(0).toMap().value("label"), "день");
        EXPECT_EQ(units.value(1).toMap().value("value"), "1");
        EXPECT_EQ(clock.pendingTimers(), 1);
    }
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ReleaseCountdownTest, RingPainterDrawsTheArcFromTheTopClockwise) {
    const QColor accent(QStringLiteral("#4A90FF"));
    const QColor track(QStringLiteral("#DCE6F7"));
    const auto ring = [&](double progress) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        CountdownRingPainter::paintRing(painter, 100, progress, accent, track);
        painter.end();
        return image;
    };
    // Stroke 5, radius 47.5: the ring runs through (50, 2.5) at the top.
    const QImage quarter = ring(0.25);
    EXPECT_EQ(quarter.pixelColor(50, 3).rgb(), accent.rgb());    // the top: the arc's start
    EXPECT_EQ(quarter.pixelColor(97, 50).rgb(), accent.rgb());   // three o'clock: a quarter on
    EXPECT_EQ(quarter.pixelColor(3, 50).rgb(), track.rgb());     // nine o'clock: still the track
    EXPECT_EQ(quarter.pixelColor(50, 97).rgb(), track.rgb());
    EXPECT_EQ(quarter.pixelColor(50, 50).alpha(), 0);             // the middle stays empty
    const QImage empty = ring(0);
    EXPECT_EQ(empty.pixelColor(50, 3).rgb(), track.rgb());
    EXPECT_EQ(ring(kNaN).pixelColor(50, 3).rgb(), track.rgb());
    EXPECT_DOUBLE_EQ(countdownRingStroke(20), 2.6);
    EXPECT_DOUBLE_EQ(countdownRingStroke(kNaN), 2.6);
}

TEST(LazyRevealTest, NearTheViewportOrTheWindow) {
    struct Case {
        QRectF box;
        double viewport;
        double margin;
        bool near;
    };
    const Case cases[] = {{{0, 1000, 100, 140}, 800, 220, true},  {{0, 1021, 100, 140}, 800, 220, false},
                          {{0, -360, 100, 140}, 800, 220, true},  {{0, -361, 100, 140}, 800, 220, false},
                          {{0, 900, 100, 140}, 800, kNaN, false}, {{0, 10, 100, 140}, 800, 0, true}};
    for (const Case& c : cases) EXPECT_EQ(lazyRevealIsNear(c.box, c.viewport, c.margin), c.near) << c.box.top();
    // The margin scales with the box's own scale on screen.
    EXPECT_TRUE(lazyRevealIsNearWindow(1200, 1300, 2, 800, 220));
    EXPECT_FALSE(lazyRevealIsNearWindow(1200, 1300, 1, 800, 220));
    EXPECT_FALSE(lazyRevealIsNearWindow(1200, 1300, kNaN, 800, 220));
}

}  // namespace
}  // namespace quorvinel
