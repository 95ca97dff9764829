#include "core/ui/diagonal_gradient_painter.h"
#include "core/ui/segment_ring_painter.h"
#include "core/ui/texture_painters.h"
#include "profile/views/account_chronicle.h"
#include "profile/views/profile_analytics.h"
#include "profile/views/profile_favorites_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <numbers>

namespace quorvinel {
namespace {

QDateTime local(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Sets the process time zone for one test and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_) qputenv("TZ", saved_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

TEST(AccountChronicleTest, DatesRanksAndProgressFollowTheAnniversaries) {
    struct Case {
        const char* what;
        std::optional<QDateTime> registration;
        QDateTime now;
        bool hasDate;
        int days;
        int years;
        int rank;
        std::optional<int> next;
        int daysToNext;
    };
    const QDateTime now = local(2026, 3, 10);
    const Case cases[] = {
        {"no date", std::nullopt, now, false, 0, 0, 0, 1, 0},
        {"tomorrow", local(2026, 3, 11, 9), now, false, 0, 0, 0, 1, 0},
        {"today", local(2026, 3, 10, 8), now, true, 0, 0, 0, 1, 365},
        {"the day before the first anniversary", local(2025, 3, 11), now, true, 364, 0, 0, 1, 1},
        {"the first anniversary", local(2025, 3, 10, 23, 59), now, true, 365, 1, 1, 2, 365},
        {"29 February, common year before", local(2024, 2, 29), local(2025, 2, 27), true, 364, 0, 0, 1, 1},
        {"29 February, common year on the 28th", local(2024, 2, 29), local(2025, 2, 28), true, 365, 1, 1, 2, 365},
        {"five years", local(2021, 3, 1), now, true, 1835, 5, 5, 6, 356},
        {"23 years", local(2003, 1, 5), now, true, 8465, 23, 20, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const AccountChronicle chronicle = computeAccountChronicle(c.registration, c.now);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chronicle.hasDate, c.hasDate);
        EXPECT_EQ(chronicle.daysWithUs, c.days);
        EXPECT_EQ(chronicle.fullYears, c.years);
        EXPECT_EQ(chronicle.rank.index, c.rank);
        EXPECT_EQ(chronicle.nextRank ? std::optional(chronicle.nextRank->index) : std::nullopt, c.next);
        EXPECT_EQ(chronicle.daysToNextRank, c.daysToNext);
    }
    EXPECT_EQ(computeAccountChronicle(std::nullopt, now), AccountChronicle{}) << "the empty chronicle";

    const AccountChronicle eve = computeAccountChronicle(local(2025, 3, 11), now);
    EXPECT_NEAR(eve.progress, 364.0 / 365.0, 1e-12) << "close to the next rank";
    const AccountChronicle day = computeAccountChronicle(local(2025, 3, 10), now);
    EXPECT_EQ(day.rank.name, "Искатель сакуры");
    EXPECT_EQ(day.progress, 0);
    EXPECT_EQ(day.nextRankDate, QDate(2027, 3, 10));
    const AccountChronicle top = computeAccountChronicle(local(2003, 1, 5), now);
    EXPECT_EQ(top.rank.name, "Легенда Quorvinel");
    EXPECT_EQ(top.progress, 1);
    EXPECT_FALSE(top.nextRankDate);
    const AccountChronicle leap = computeAccountChronicle(local(2024, 2, 29), local(2025, 2, 28));
    EXPECT_EQ(leap.nextRankDate, QDate(2026, 2, 28));

    EXPECT_EQ(chronicleAnniversary(QDate(2024, 2, 29), 2025), QDate(2025, 2, 28));
    EXPECT_EQ(chronicleAnniversary(QDate(2024, 2, 29), 2028), QDate(2028, 2, 29));
    EXPECT_EQ(chronicleAnniversary(QDate(2024, 1, 31), 2025), QDate(2025, 1, 31));
    EXPECT_EQ(chronicleRank(-3).index, 0);
    EXPECT_EQ(chronicleRank(99).index, 20);
}

TEST(AccountChronicleTest, DaysAreCalendarDaysAcrossADaylightSavingChange) {
    const TimeZoneScope zone("Europe/Berlin");
    // Over the night the clocks go forward only 23 hours 30 minutes pass, yet
    // it is the next calendar day; the night they go back, 24 hours 20
    // minutes stay within one day.
    const AccountChronicle spring = computeAccountChronicle(local(2024, 3, 30, 10), local(2024, 3, 31, 10, 30));
    EXPECT_EQ(spring.daysWithUs, 1);
    const AccountChronicle autumn = computeAccountChronicle(local(2024, 10, 27, 0, 30), local(2024, 10, 27, 23, 50));
    EXPECT_EQ(autumn.daysWithUs, 0);
    EXPECT_EQ(local(2024, 3, 30, 10).secsTo(local(2024, 3, 31, 10, 30)), 23 * 3600 + 1800) << "the zone is in force";
    // A year later, one day before the anniversary, across both changes.
    const AccountChronicle year = computeAccountChronicle(local(2024, 3, 30, 23, 30), local(2025, 3, 29, 0, 10));
    EXPECT_EQ(year.daysWithUs, 364);
    EXPECT_EQ(year.daysToNextRank, 1);
    EXPECT_EQ(year.fullYears, 0);
}

TEST(AccountChronicleTest, UnitsAndActivityTexts) {
    struct Unit {
        qint64 count;
        const char* ru;
        const char* uk;
        const char* en;
        const char* days;
    };
    for (const Unit& u : std::initializer_list<Unit>{{0, "лет", "років", "years", "дней"},
                                                     {1, "год", "рік", "year", "день"},
                                                     {2, "года", "роки", "years", "дня"},
                                                     {5, "лет", "років", "years", "дней"},
                                                     {11, "лет", "років", "years", "дней"},
                                                     {14, "лет", "років", "years", "дней"},
                                                     {21, "год", "рік", "years", "день"},
                                                     {23, "года", "роки", "years", "дня"},
                                                     {112, "лет", "років", "years", "дней"},
                                                     {-1, "год", "рік", "year", "день"}}) {
        SCOPED_TRACE(u.count);
        EXPECT_EQ(tenureYearsUnit(u.count, "ru"), QString::fromUtf8(u.ru));
        EXPECT_EQ(tenureYearsUnit(u.count, "de"), QString::fromUtf8(u.ru)) << "any other language reads Russian";
        EXPECT_EQ(tenureYearsUnit(u.count, "uk"), QString::fromUtf8(u.uk));
        EXPECT_EQ(tenureYearsUnit(u.count, "en"), QString::fromUtf8(u.en));
        EXPECT_EQ(russianDaysUnit(u.count), QString::fromUtf8(u.days));
    }
    EXPECT_EQ(russianDaysUnit(std::numeric_limits<qint64>::min()), "дней") << "no overflow in the absolute value";

    const QDateTime now = local(2026, 3, 10);
    struct Activity {
        std::optional<QDateTime> last;
        const char* text;
    };
    for (const Activity& a : std::initializer_list<Activity>{
             {std::nullopt, "Активность не зафиксирована"},
             {now.addSecs(-90), "Совсем недавно"},
             {now.addSecs(3600), "Совсем недавно"},
             {now.addSecs(-120), "2 мин. назад"},
             {now.addSecs(-59 * 60), "59 мин. назад"},
             {now.addSecs(-23 * 3600), "23 ч. назад"},
             {now.addDays(-6), "6 дн. назад"},
             {now.addDays(-7), "Был(а) в сети ранее"}}) {
        EXPECT_EQ(formatLastActivity(a.last, now), QString::fromUtf8(a.text)) << a.text;
    }
    EXPECT_EQ(formatChronicleDateTime(std::nullopt, "ru"), "Нет данных");
    EXPECT_EQ(formatChronicleDateTime(local(2019, 6, 15, 18, 30), "ru"), "15.06.2019 · 18:30");
    EXPECT_EQ(formatChronicleDateTime(local(2019, 6, 15, 8, 5), "en"), "6/15/19 · 08:05");
}

TEST(AccountChronicleTest, HeroinesFollowTheRankBands) {
    struct Band {
        int rank;
        const char* asset;
        const char* accent;
    };
    for (const Band& b : std::initializer_list<Band>{{0, "airi_x1", "#62dfff"},  {4, "airi_x1", "#62dfff"},
                                                     {5, "mira_x2", "#8f7cff"},  {9, "mira_x2", "#8f7cff"},
                                                     {10, "reina_x5", "#ff69be"}, {14, "reina_x5", "#ff69be"},
                                                     {15, "hikari_x10", "#ffce61"}, {20, "hikari_x10", "#ffce61"}}) {
        const ChronicleHeroine heroine = chronicleHeroine(b.rank);
        EXPECT_EQ(heroine.asset, QStringLiteral("assets/daily_carousel/heroines/%1.webp").arg(b.asset)) << b.rank;
        EXPECT_EQ(heroine.accent.name(), b.accent) << b.rank;
    }
}

// The card's sparkles are the shared star dust seeded by the user id: the
// same user always gets the same twenty dots.
TEST(ChronicleSparklesTest, GoldenDotsForAFewIds) {
    struct Golden {
        qint64 id;
        QPointF first;
        QPointF second;
        QPointF last;
    };
    for (const Golden& g : std::initializer_list<Golden>{
             {1, {923, 232}, {337, 646}, {53, 874}},
             {101, {375, 236}, {237, 418}, {457, 462}},
             {-5, {607, 404}, {573, 722}, {41, 862}},
             {std::numeric_limits<qint64>::min(), {326, 263}, {28, 789}, {56, 465}}}) {
        SCOPED_TRACE(g.id);
        const QList<StarDustSpeck> dots = starDustSpecks(g.id, QSizeF(1000, 1000));
        ASSERT_EQ(dots.size(), 20);
        EXPECT_EQ(dots[0].center, g.first);
        EXPECT_EQ(dots[1].center, g.second);
        EXPECT_EQ(dots[19].center, g.last);
    }
    const QList<StarDustSpeck> dots = starDustSpecks(5, QSizeF(500, 200));
    EXPECT_EQ(dots[0].radius, 1.8);
    EXPECT_EQ(dots[5].radius, 1.8);
    EXPECT_EQ(dots[1].radius, 1.0);
    EXPECT_FALSE(dots[0].white);
    EXPECT_TRUE(dots[1].white);
    EXPECT_EQ(starDustSpecks(5, QSizeF(1000, 1000))[3].center.x() / 2, dots[3].center.x()) << "scaled to the card";
}

QImage canvas(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The gradient runs from the top-left corner to the bottom-right one (lines
// of one colour cross that diagonal at right angles), inside its corners.
TEST(DiagonalGradientTest, RunsDiagonallyInsideItsCorners) {
    const auto paint = [](double radius, bool roundBottom = true) {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DiagonalGradientPainter::paintGradient(painter, 200, 100, Qt::black, Qt::white, radius, QColor(), roundBottom);
        painter.end();
        return image;
    };
    const QImage square = paint(0);
    const auto grey = [&](int x, int y) { return qGray(square.pixel(x, y)); };
    EXPECT_LT(grey(0, 0), 10);
    EXPECT_GT(grey(199, 99), 245);
    // Along the diagonal, top right at 0.8 and bottom left at 0.2 of the
    // way; a vertical gradient leaves the top right black, a horizontal one
    // the bottom left.
    EXPECT_NEAR(grey(199, 0), 0.8 * 255, 8);
    EXPECT_NEAR(grey(0, 99), 0.2 * 255, 8);
    EXPECT_NEAR(grey(100, 50), 128, 8);
    const QImage rounded = paint(22);
    EXPECT_EQ(qAlpha(rounded.pixel(1, 1)), 0) << "outside the corner";
    EXPECT_EQ(qAlpha(rounded.pixel(100, 50)), 255);
    EXPECT_EQ(qAlpha(rounded.pixel(198, 98)), 0) << "a rounded foot";
    // A band across a card's top: rounded above, square at its foot, the
    // gradient still ending in its own bottom-right corner.
    const QImage band = paint(28, false);
    EXPECT_EQ(qAlpha(band.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(band.pixel(198, 1)), 0);
    EXPECT_EQ(qAlpha(band.pixel(1, 98)), 255);
    EXPECT_EQ(qAlpha(band.pixel(198, 98)), 255);
    EXPECT_GT(qGray(band.pixel(198, 98)), 245);
    QImage nothing(10, 10, QImage::Format_ARGB32);
    QPainter guard(&nothing);
    DiagonalGradientPainter::paintGradient(guard, std::nan(""), 10, Qt::black, Qt::white);
    DiagonalGradientPainter::paintGradient(guard, 10, 0, Qt::black, Qt::white);
    DiagonalGradientPainter::paintGradient(guard, 10, 10, Qt::black, Qt::white, std::nan(""));
}

TEST(ListStatusRingTest, ArcsSkipZerosAndLeaveGaps) {
    const double turn = 2 * std::numbers::pi;
    EXPECT_TRUE(segmentRingArcs({}).isEmpty());
    EXPECT_TRUE(segmentRingArcs({0, 0, -3}).isEmpty()) << "nothing above 0: the track alone";
    const QList<SegmentRingArc> arcs = segmentRingArcs({0, 3, 0, 1});
    ASSERT_EQ(arcs.size(), 2);
    EXPECT_EQ(arcs[0].index, 1);
    EXPECT_DOUBLE_EQ(arcs[0].start, 0);
    EXPECT_DOUBLE_EQ(arcs[0].sweep, 0.75 * turn - 0.055);
    EXPECT_EQ(arcs[1].index, 3);
    EXPECT_DOUBLE_EQ(arcs[1].start, 0.75 * turn) << "the next starts where the unshortened one ends";
    EXPECT_DOUBLE_EQ(arcs[1].sweep, 0.25 * turn - 0.055);
    const QList<SegmentRingArc> small = segmentRingArcs({0.25, 0.5});
    ASSERT_EQ(small.size(), 2);
    EXPECT_DOUBLE_EQ(small[1].sweep, 2.0 / 3.0 * turn) << "no gap for a sum of at most 1";
    const QList<SegmentRingArc> tiny = segmentRingArcs({1000, 1, std::nan("")});
    ASSERT_EQ(tiny.size(), 2);
    EXPECT_EQ(tiny[1].sweep, 0) << "never below 0";

    // Red over the right half, blue over the left, nothing of the zero green.
    QImage image = canvas(100);
    QPainter painter(&image);
    SegmentRingPainter::paintRing(painter, 100, 100, {1, 0, 1}, {Qt::red, Qt::green, Qt::blue}, QColor(128, 128, 128),
                                  10);
    painter.end();
    EXPECT_EQ(QColor(image.pixel(95, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(5, 50)), QColor(Qt::blue));
    int greens = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) greens += qGreen(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 60;
    EXPECT_EQ(greens, 0);

    QImage track = canvas(100);
    QPainter trackPainter(&track);
    SegmentRingPainter::paintRing(trackPainter, 100, 100, {0, 0}, {Qt::red, Qt::blue}, QColor(128, 128, 128), 10);
    trackPainter.end();
    EXPECT_EQ(QColor(track.pixel(95, 50)), QColor(128, 128, 128));
    EXPECT_EQ(qAlpha(track.pixel(50, 50)), 0);
}

TEST(ProfileAnalyticsLayoutTest, WidthClassesAndMetrics) {
    struct Case {
        double width;
        double dpr;
        bool desktop;
        bool veryNarrow, narrow, dashboard, wide;
        double gap, legend, chart, diameter, thickness;
    };
    const double nan = std::nan("");
    for (const Case& c : std::initializer_list<Case>{
             {719, 1, false, false, false, false, false, 16, 351.5, 351.5, 160, 20},
             {720, 1, false, false, false, false, true, 16, 0.48 * 704, 704 - 0.48 * 704, 104, 14},
             {600, 1, true, false, false, true, true, 16, 160, 424, 0.22 * 424, 14},
             {1200, 1, true, false, false, true, true, 16, 230, 954, 134, 17.42},
             {359, 1, false, true, true, false, false, 10, 174.5, 174.5, 150.5, 19.565},
             {429, 1, false, false, true, false, false, 12, 208.5, 208.5, 160, 20},
             {450, 3, false, false, true, false, false, 12, 219, 219, 160, 20},
             {450, 2, false, false, false, false, false, 16, 217, 217, 160, 20},
             {500, 1, true, false, false, false, false, 16, 242, 242, 160, 20},
             {nan, 1, false, true, true, false, false, 10, 0, 0, 104, 14}}) {
        SCOPED_TRACE(c.width);
        const ProfileAnalyticsLayout l = profileAnalyticsLayout(c.width, c.dpr, c.desktop);
        EXPECT_EQ(l.veryNarrow, c.veryNarrow);
        EXPECT_EQ(l.narrow, c.narrow);
        EXPECT_EQ(l.dashboard, c.dashboard);
        EXPECT_EQ(l.wide, c.wide);
        EXPECT_DOUBLE_EQ(l.gap, c.gap);
        EXPECT_NEAR(l.legendWidth, c.legend, 1e-9);
        EXPECT_NEAR(l.chartWidth, c.chart, 1e-9);
        EXPECT_NEAR(l.diameter, c.diameter, 1e-9);
        EXPECT_NEAR(l.thickness, c.thickness, 1e-9);
    }
    EXPECT_EQ(profileAnalyticsLayout(300, 1, false).legendRowHeight, 34);
    EXPECT_EQ(profileAnalyticsLayout(400, 1, false).legendRowHeight, 38);
    EXPECT_EQ(profileAnalyticsLayout(800, 1, false).legendRowHeight, 42);

    ListStatistics s;
    s.watching = 1;
    s.planned = 2;
    s.watched = 3;
    s.postponed = 4;
    s.dropped = 5;
    s.rewatching = 6;
    QList<int> codes;
    QList<qint64> counts;
    for (const ProfileStatusSlice& slice : profileStatusSlices(s)) {
        codes << slice.code;
        counts << slice.count;
    }
    EXPECT_EQ(codes, (QList<int>{6, 4, 1, 3, 2, 5}));
    EXPECT_EQ(counts, (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(profileStatusSlices(ListStatistics{}).size(), 6) << "the legend always shows six";
    EXPECT_EQ(profileStatusSlices(s)[4].color.name(), "#ec5958");
}

TEST(FormatWatchTimeTest, RussianUkrainianAndEnglish) {
    struct Case {
        qint64 minutes;
        const char* ru;
        const char* uk;
        const char* en;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, "~ 0 минут", "~ 0 минут", "~ 0 минут"},
             {-5, "~ 0 минут", "~ 0 минут", "~ 0 минут"},
             {1, "~ 1 минута", "~ 1 хвилина", "~ 1 minute"},
             {11, "~ 11 минут", "~ 11 хвилин", "~ 11 minutes"},
             {22, "~ 22 минуты", "~ 22 хвилини", "~ 22 minutes"},
             {60, "~ 1 час", "~ 1 година", "~ 1 hour"},
             {61, "~ 1 час 1 минута", "~ 1 година 1 хвилина", "~ 1 hour 1 minute"},
             {125, "~ 2 часа 5 минут", "~ 2 години 5 хвилин", "~ 2 hours 5 minutes"},
             {1440, "~ 1 день", "~ 1 день", "~ 1 day"},
             {1505, "~ 1 день 1 час", "~ 1 день 1 година", "~ 1 day 1 hour"},
             {2880, "~ 2 дня", "~ 2 дні", "~ 2 days"},
             {12 * 1440 + 12 * 60, "~ 12 дней 12 часов", "~ 12 днів 12 годин", "~ 12 days 12 hours"},
             {21 * 1440 + 3 * 60 + 59, "~ 21 день 3 часа", "~ 21 день 3 години", "~ 21 days 3 hours"}}) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(formatWatchTime(c.minutes, "ru"), QString::fromUtf8(c.ru));
        EXPECT_EQ(formatWatchTime(c.minutes, "uk"), QString::fromUtf8(c.uk));
        if (c.minutes >= 1) EXPECT_EQ(formatWatchTime(c.minutes, "en"), QString::fromUtf8(c.en));
    }
}

TEST(ProfileFavoritesBlockTest, FillingHeightsTilesAndChipCounts) {
    EXPECT_EQ(favoritesAdaptiveMetrics(100, 3), (FavoritesAdaptiveMetrics{34, 66}));
    EXPECT_EQ(favoritesAdaptiveMetrics(20, 3), (FavoritesAdaptiveMetrics{20, 0})) << "the link never takes more than H";
    EXPECT_EQ(favoritesAdaptiveMetrics(100, 0), (FavoritesAdaptiveMetrics{0, 100})) << "no link without entries";
    EXPECT_EQ(favoritesAdaptiveMetrics(std::nan(""), 3), (FavoritesAdaptiveMetrics{0, 0}));
    EXPECT_EQ(favoritesAdaptiveMetrics(-40, 3), (FavoritesAdaptiveMetrics{0, 0}));
    EXPECT_FALSE(favoritesHeightBounded(std::nan("")));
    EXPECT_FALSE(favoritesHeightBounded(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(favoritesHeightBounded(0));

    struct Fit {
        double height;
        qsizetype entries;
        qsizetype titles;
        qsizetype rows;
    };
    for (const Fit& f : std::initializer_list<Fit>{{66, 5, 0, 0},
                                                   {79, 5, 0, 0},
                                                   {80, 5, 1, 0},
                                                   {169, 5, 2, 1},
                                                   {266, 3, 3, 2},
                                                   {266, 1, 1, 1},
                                                   {1000, 2, 2, 1},
                                                   {1000, 0, 0, 0},
                                                   {std::nan(""), 4, 0, 0}}) {
        SCOPED_TRACE(f.height);
        EXPECT_EQ(favoriteAnimeColumnCount(f.height, f.entries), f.titles);
        EXPECT_EQ(favoriteCharacterGridRows(f.height, f.entries), f.rows);
    }
    EXPECT_EQ(favoritesChipCount(2, 7), 7);
    EXPECT_EQ(favoritesChipCount(6, 4), 6);
    EXPECT_EQ(favoritesChipCount(0, -3), 0);
}

TEST(FavoritesCollectionListsTest, GridColumnsAndTheSummary) {
    struct Grid {
        double width;
        int columns;
        double ratio;
    };
    for (const Grid& g : std::initializer_list<Grid>{
             {469, 2, 0.83}, {470, 3, 0.88}, {699, 3, 0.88}, {700, 4, 0.88}, {std::nan(""), 2, 0.83}}) {
        EXPECT_EQ(collectionCharacterGridMetrics(g.width), (CollectionGridMetrics{g.columns, g.ratio})) << g.width;
    }
    EXPECT_EQ(collectionAvailabilitySummary(3, 3, 0), "В коллекции 3 • доступно 3");
    EXPECT_EQ(collectionAvailabilitySummary(3, 3, 10), "В коллекции 3 • доступно 3 / 10");
    EXPECT_EQ(collectionAvailabilitySummary(3, 3, -4), "В коллекции 3 • доступно 3") << "a negative limit counts as 0";
    EXPECT_EQ(collectionAvailabilitySummary(0, 0, 1), "В коллекции 0 • доступно 0 / 1");
}

}  // namespace
}  // namespace quorvinel
