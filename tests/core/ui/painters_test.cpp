// The decorative painters: their geometry from tables, their drawing by a
// few probed pixels of a rendered picture, and their repaint tests.

#include "core/ui/glow_painters.h"
#include "core/ui/notched_bar.h"
#include "core/ui/painter_support.h"
#include "core/ui/progress_ring_painters.h"
#include "core/ui/segment_ring_painter.h"
#include "core/ui/text_shadow.h"
#include "core/ui/texture_painters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinite = std::numeric_limits<double>::infinity();

QImage render(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// The pixel at angle `angle` (clockwise from +x) on the circle of `radius`
// round the picture's middle.
QColor onCircle(const QImage& image, double radius, double angle) {
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    return image.pixelColor(int(std::floor(cx + radius * std::cos(angle))), int(std::floor(cy + radius * std::sin(angle))));
}

bool nearColor(const QColor& a, const QColor& b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A size that no painter may draw into.
const QSizeF kBadSizes[] = {{kNan, 50}, {50, kInfinite}, {0, 50}, {50, 0}, {-10, 50}, {50, -10}, {kInfinite, kInfinite}};

// --- blurred stroke ------------------------------------------------------------

TEST(BlurredStroke, FollowsANormalBlurOfItsSigma) {
    // A 2 px black line along y = 40, blurred by sigma 4: its profile across
    // the line is a Gaussian's, reaching well past the pen and dropping to
    // e^-1/2 of its peak one sigma out.
    const auto across = [](double sigma, double scale) {
        const QImage image = render(QSize(int(80 * scale), int(80 * scale)), [&](QPainter& p) {
            p.scale(scale, scale);
            QPainterPath line(QPointF(0, 40));
            line.lineTo(80, 40);
            strokeBlurred(p, line, QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap), sigma);
        });
        // The two rows whose centres straddle the point `offset` from the line.
        return [image, scale](double offset) {
            const double y = (40 + offset) * scale;
            const auto row = [&](double at) { return double(qAlpha(image.pixel(int(40 * scale), int(std::floor(at))))); };
            return (row(y - 0.5) + row(y + 0.5)) / 2;
        };
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const auto alpha = across(4, scale);
        const double peak = alpha(0);
        EXPECT_NEAR(peak, 255 * 2 / (std::sqrt(2 * kPi) * 4), 6);
        struct Case { double offset, share, tolerance; };
        for (const Case& c : {Case{4, std::exp(-0.5), 0.08}, Case{-4, std::exp(-0.5), 0.08}, Case{8, std::exp(-2.0), 0.06},
                             Case{16, 0, 0.02}}) {
            SCOPED_TRACE(c.offset);
            EXPECT_NEAR(alpha(c.offset) / peak, c.share, c.tolerance);
        }
    }
    // Sigma 0 is the plain stroke; the same stroke drawn twice looks the same.
    const auto sharp = across(0, 1);
    EXPECT_EQ(sharp(0), 255);
    EXPECT_EQ(sharp(3), 0);
    EXPECT_EQ(across(4, 1)(3), across(4, 1)(3));
}

TEST(BlurredFill, ADiscSpreadsAsANormalBlurOfItsSigma) {
    // A disc of radius 20 at alpha 1 under sigma 5: at a distance r from its
    // centre the alpha is the share of a normal spot of sigma 5 round that
    // point that falls on the disc (a little under half at the rim, the rim
    // being curved); sigma 0 is the plain disc.
    const auto alongRadius = [](double sigma, double scale) {
        const QImage image = render(QSize(int(100 * scale), int(100 * scale)), [&](QPainter& p) {
            p.scale(scale, scale);
            QPainterPath disc;
            disc.addEllipse(QPointF(50, 50), 20, 20);
            fillBlurred(p, disc, QColor(Qt::black), sigma);
        });
        return [image, scale](double r) {
            const int x = int(std::floor((50 + r) * scale)), y = int(50 * scale);
            return (qAlpha(image.pixel(x, y)) + qAlpha(image.pixel(x - 1, y))) / 2.0 / 255;
        };
    };
    const auto onDisc = [](double r) {
        double inside = 0, all = 0;
        for (double dx = -25; dx <= 25; dx += 0.25) {
            for (double dy = -25; dy <= 25; dy += 0.25) {
                const double w = std::exp(-(dx * dx + dy * dy) / 50);
                all += w;
                if (std::hypot(r + dx, dy) <= 20) inside += w;
            }
        }
        return inside / all;
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const auto alpha = alongRadius(5, scale);
        for (const double r : {0.0, 15.0, 20.0, 25.0, 30.0, 40.0}) {
            SCOPED_TRACE(r);
            EXPECT_NEAR(alpha(r), onDisc(r), 0.03);
        }
    }
    const auto sharp = alongRadius(0, 1);
    EXPECT_EQ(sharp(10), 1);
    EXPECT_EQ(sharp(22), 0);
}

// --- segment ring --------------------------------------------------------------

// The text shadow: dark under the text moved by its offset, soft at its
// edges, clear beyond its margin and below its last allowed line; painted
// again only when a field changes.
TEST(TextShadow, ShadowOfTheTextAsItIsLaidOut) {
    QFont font;
    font.setPixelSize(40);
    font.setWeight(QFont::Black);
    TextShadowFields fields;
    fields.text = QStringLiteral("███ ███");
    fields.font = font;
    fields.color = QColor(0, 0, 0, 200);
    fields.blur = 4;  // a deviation of 2.8
    fields.verticalOffset = 6;
    fields.maximumLineCount = 1;
    const double margin = textShadowMargin(fields);
    EXPECT_EQ(margin, std::ceil(3 * (4 * 0.57735 + 0.5) + 6 + 1));
    // 120 wide wraps after the first word; one line is drawn.
    const QFontMetricsF metrics(font);
    const QSize size(int(120 + 2 * margin), int(2 * metrics.height() + 2 * margin));
    const QImage image = render(size, [&](QPainter& p) { paintTextShadow(p, fields, 120, QPointF(margin, margin)); });
    const double blockLeft = margin, blockRight = margin + metrics.horizontalAdvance(QStringLiteral("███"));
    const double middle = margin + metrics.ascent() / 2 + 6;
    const auto alpha = [&](double x, double y) { return image.pixelColor(int(x), int(y)).alpha(); };
    EXPECT_GT(alpha((blockLeft + blockRight) / 2, middle), 150) << "under the text's middle";
    EXPECT_LT(alpha((blockLeft + blockRight) / 2, middle), 201);
    const int edge = alpha(blockLeft, middle);
    EXPECT_GT(edge, 40) << "the blur reaches the edge";
    EXPECT_LT(edge, 160) << "the edge is soft";
    EXPECT_EQ(alpha(1, 1), 0) << "beyond the margin";
    EXPECT_EQ(alpha((blockLeft + blockRight) / 2, margin + metrics.height() * 1.5 + 6), 0) << "no second line";

    fields.maximumLineCount = 0;
    const QImage both = render(size, [&](QPainter& p) { paintTextShadow(p, fields, 120, QPointF(margin, margin)); });
    EXPECT_GT(both.pixelColor(int((blockLeft + blockRight) / 2), int(margin + metrics.height() * 1.5 + 6)).alpha(), 150)
        << "every line without a limit";

    TextShadow item;
    item.setSize(size);
    item.setText(fields.text);
    const int after = item.repaintRequests();
    item.setText(fields.text);
    EXPECT_EQ(item.repaintRequests(), after) << "the same text paints nothing again";
    item.setBlur(6);
    EXPECT_EQ(item.repaintRequests(), after + 1);
}

TEST(SegmentRing, GapOnlyAboveATotalOfOneAndZeroSegmentsMoveNothing) {
    // A thin stroke on a large ring, so the 0.055 gap is wider than the caps.
    const QColor track(40, 40, 40), red(Qt::red), blue(Qt::blue);
    const double R = 200 - 1;
    const auto ring = [&](QList<double> values) {
        return render({400, 400}, [&](QPainter& p) {
            SegmentRingPainter::paintRing(p, 400, 400, values, {red, Qt::green, blue}, track, 2);
        });
    };
    const QImage whole = ring({7});
    EXPECT_TRUE(nearColor(onCircle(whole, R, -kPi / 2 - 0.0275), track)) << "the gap at the end, before the top";
    EXPECT_TRUE(nearColor(onCircle(whole, R, -kPi / 2 + 0.1), red));
    const QImage closed = ring({0.6});
    EXPECT_TRUE(nearColor(onCircle(closed, R, -kPi / 2 - 0.0275), red)) << "a total of at most 1 closes the ring";
    // The zero middle segment leaves the blue one where it would be without it.
    const QImage halves = ring({1, 0, 1});
    EXPECT_TRUE(nearColor(onCircle(halves, R, 0), red));
    EXPECT_TRUE(nearColor(onCircle(halves, R, kPi), blue));
    EXPECT_TRUE(nearColor(onCircle(halves, R, kPi / 2 - 0.0275 - 0.0), track)) << "the gap between the two";
}

// --- progress rings and dials --------------------------------------------------

TEST(ProgressRings, StrokesAndGeometryStayInTheirBounds) {
    const std::pair<double, double> strokes[] = {{20, 2.6}, {37, 2.6}, {50, 3.5}, {100, 5}, {kNan, 2.6}, {-5, 2.6}};
    for (auto [width, stroke] : strokes) EXPECT_NEAR(downloadRingStroke(width), stroke, 1e-9) << width;
    EXPECT_EQ(chronicleRingGeometry({100, 100}, -0.5).progress, 0);
    EXPECT_EQ(chronicleRingGeometry({100, 100}, 1.7).progress, 1);
    EXPECT_EQ(chronicleRingGeometry({100, 100}, kNan).progress, 0);
    EXPECT_NEAR(chronicleRingGeometry({200, 120}, 0.5).stroke, 9, 1e-9);
    EXPECT_NEAR(tournamentDialGeometry({100, 100}, true).value.sweep, 1.42 * kPi, 1e-12);
    EXPECT_NEAR(tournamentDialGeometry({100, 100}, false).value.sweep, 1.18 * kPi, 1e-12);
    EXPECT_EQ(tournamentDialGeometry({100, 100}, false).glowAlpha, 0.18);
    EXPECT_EQ(honourRingGeometry({60, 60}, false).dots.size(), 0);
    ASSERT_EQ(honourRingGeometry({60, 60}, true).dots.size(), 3);
    for (const QSizeF& bad : kBadSizes) {
        const QImage image = render({60, 60}, [&](QPainter& p) {
            DownloadProgressRingPainter::draw(p, bad, {1, Qt::white});
            ChronicleProgressRingPainter::draw(p, bad, {1, Qt::red, true});
            TournamentDialPainter::draw(p, bad, {Qt::red, Qt::blue, true});
            HonourRingPainter::draw(p, bad, {Qt::red, true});
        });
        EXPECT_EQ(image, render({60, 60}, [](QPainter&) {})) << bad.width() << "x" << bad.height();
    }
}

TEST(ProgressRings, DrawnArcsEndWhereTheyShould) {
    // A download of 1 covers the whole track in the arc colour.
    const QImage full = render({100, 100}, [](QPainter& p) { DownloadProgressRingPainter::draw(p, {100, 100}, {1, Qt::gray}); });
    for (double a : {-kPi / 2, 0.0, kPi / 2, kPi})
        EXPECT_TRUE(nearColor(onCircle(full, 47.5, a), DownloadProgressRingPainter::kArcColor)) << a;

    // A chronicle at 0 or below is the track alone; above 1 the full ring.
    const auto chronicle = [](double progress) {
        return render({120, 120}, [&](QPainter& p) { ChronicleProgressRingPainter::draw(p, {120, 120}, {progress, QColor(Qt::red), true}); });
    };
    const double ringRadius = 60 - 4.5 - 2;
    const QImage none = chronicle(-0.2);
    EXPECT_EQ(none, chronicle(0));
    EXPECT_LT(onCircle(none, ringRadius, 0).alpha(), 30) << "the faint track only";
    const QImage over = chronicle(1.4);
    for (double a : {-kPi / 2 + 0.3, 0.0, kPi / 2, kPi}) EXPECT_GT(onCircle(over, ringRadius, a).alpha(), 200) << a;

    // The live dial's value arc reaches 126°, the paused one stops at 82.8°.
    const auto dial = [](bool live) {
        return render({100, 100}, [&](QPainter& p) { TournamentDialPainter::draw(p, {100, 100}, {Qt::red, Qt::red, live}); });
    };
    const double dialRadius = 45;
    const double between = 105 * kPi / 180;
    EXPECT_GT(onCircle(dial(true), dialRadius, between).alpha(), 200);
    EXPECT_LT(onCircle(dial(false), dialRadius, between).alpha(), 150) << "only the glow and base ring there";
    EXPECT_GT(onCircle(dial(false), dialRadius, 60 * kPi / 180).alpha(), 200);

    // The honour ring leaves its gaps left and right; places 1 to 3 get dots.
    const auto honour = [](bool top) {
        return render({100, 100}, [&](QPainter& p) { HonourRingPainter::draw(p, {100, 100}, {Qt::red, top}); });
    };
    const QImage podium = honour(true), plain = honour(false);
    const double s = 4, ovalRadius = 50 - s;
    EXPECT_EQ(onCircle(podium, ovalRadius, kPi).alpha(), 0) << "the left gap";
    EXPECT_EQ(onCircle(podium, ovalRadius, 0).alpha(), 0) << "the right gap";
    EXPECT_NEAR(onCircle(podium, ovalRadius, kPi / 2).alpha(), 184, 12) << "the lower arc at 0.72";
    EXPECT_NEAR(onCircle(plain, ovalRadius, kPi / 2).alpha(), 92, 12) << "the lower arc at 0.36";
    EXPECT_NEAR(podium.pixelColor(14, 70).alpha(), 219, 12) << "a side dot";
    EXPECT_EQ(plain.pixelColor(14, 70).alpha(), 0);
}

TEST(ProgressRings, RepaintOnlyWhenTheirTablesSay) {
    DownloadProgressRingPainter download;
    ChronicleProgressRingPainter chronicle;
    TournamentDialPainter dial;
    HonourRingPainter honour;
    download.setProgress(0.4);
    download.setProgress(0.4);
    download.setTrackColor(Qt::gray);
    EXPECT_EQ(download.repaintRequests(), 2);
    chronicle.setProgress(0.5);
    chronicle.setDark(false);
    chronicle.setDark(false);
    EXPECT_EQ(chronicle.repaintRequests(), 2);
    dial.setLive(true);
    dial.setSecondColor(Qt::green);
    dial.setLive(true);
    EXPECT_EQ(dial.repaintRequests(), 2);
    honour.setTopThree(true);
    honour.setColor(Qt::red);
    honour.setColor(Qt::red);
    EXPECT_EQ(honour.repaintRequests(), 2);
}

// --- textures --------------------------------------------------------------------

TEST(TexturePainters, StarDustFollowsItsSeedAndScalesWithTheBox) {
    const auto positions = [](qint64 seed, QSizeF box) {
        QList<QPointF> points;
        for (const StarDustSpeck& s : starDustSpecks(seed, box)) points << s.center;
        return points;
    };
    ASSERT_EQ(starDustSpecks(5, {360, 360}).size(), 20);
    EXPECT_EQ(positions(5, {360, 360}), positions(-5, {360, 360}));
    EXPECT_NE(positions(5, {360, 360}), positions(6, {360, 360}));
    const QList<QPointF> small = positions(42, {100, 50}), big = positions(42, {300, 150});
    for (qsizetype i = 0; i < small.size(); ++i) {
        EXPECT_NEAR(big[i].x(), 3 * small[i].x(), 1e-9);
        EXPECT_NEAR(big[i].y(), 3 * small[i].y(), 1e-9);
    }
    // Extreme seeds stay defined and in the box.
    for (qint64 seed : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                        qint64(std::numeric_limits<int>::min())}) {
        for (const StarDustSpeck& s : starDustSpecks(seed, {360, 360})) {
            EXPECT_GE(s.center.x(), 0);
            EXPECT_LT(s.center.x(), 360);
        }
    }
    EXPECT_EQ(positions(std::numeric_limits<int>::min(), {360, 360}), positions(-qint64(std::numeric_limits<int>::min()), {360, 360}));
    // The same pattern drawn for seeds 5 and −5.
    const auto drawn = [](qint64 seed) {
        return render({120, 120}, [&](QPainter& p) { StarDustPainter::draw(p, {120, 120}, {seed, Qt::red, true}); });
    };
    EXPECT_EQ(drawn(5), drawn(-5));
}

TEST(TexturePainters, LineTexturesCoverTheBoxAndNeverRunAway) {
    // The hatch: lines every 18 from −H below W + H, each rising at 45°.
    const QList<QLineF> hatch = diagonalHatchLines({100, 50});
    ASSERT_EQ(hatch.size(), 12);
    EXPECT_EQ(hatch.front(), QLineF(-50, 50, 0, 0));
    for (const QLineF& l : hatch) EXPECT_NEAR(l.angle(), 45, 1e-9);
    const QList<QLineF> grid = slantedGridLines({100, 68});
    EXPECT_EQ(grid.size(), 4 + 3) << "verticals at 0…102, horizontals at 0…68";
    EXPECT_EQ(grid[0], QLineF(0, 0, -0.32 * 68, 68));
    for (const QSizeF& bad : kBadSizes) {
        EXPECT_TRUE(diagonalHatchLines(bad).isEmpty());
        EXPECT_TRUE(slantedGridLines(bad).isEmpty());
        EXPECT_TRUE(podiumStreakHatchLines(bad, 0.3).isEmpty());
    }
    EXPECT_TRUE(diagonalHatchLines({1e12, 10}).isEmpty()) << "a box no screen has draws nothing";

    // Drawn, the hatch crosses a row of the box every 18 pixels.
    const QImage image = render({200, 60}, [](QPainter& p) { DiagonalHatchPainter::draw(p, {200, 60}, {1.0}); });
    QList<int> lit;
    for (int x = 0; x < 200; ++x)
        if (image.pixelColor(x, 30).alpha() > 100) lit << x;
    ASSERT_GE(lit.size(), 10);
    for (qsizetype i = 1; i < lit.size(); ++i)
        if (lit[i] - lit[i - 1] > 1) EXPECT_NEAR(lit[i] - lit[i - 1], 18, 1) << lit[i];
}

TEST(TexturePainters, PodiumStreakScanLineMovesAndTheHatchRepeatsEveryPhase) {
    const std::pair<double, double> scans[] = {{0, 22}, {0.5, 50}, {1, 78}, {2, 34}, {kNan, 22}};
    for (auto [phase, y] : scans) EXPECT_NEAR(podiumScanLineY(100, phase), y, 1e-9) << phase;
    EXPECT_EQ(podiumStreakHatchLines({300, 200}, 1), podiumStreakHatchLines({300, 200}, 0));
    EXPECT_NE(podiumStreakHatchLines({300, 200}, 0.5), podiumStreakHatchLines({300, 200}, 0));

    // Drawn at phases 0 and 1 the pictures differ only on the scan lines' rows.
    const auto drawn = [](double phase) {
        return render({300, 200}, [&](QPainter& p) { PodiumStreakPainter::draw(p, {300, 200}, {phase, Qt::red, Qt::blue, true}); });
    };
    const QImage zero = drawn(0), one = drawn(1);
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        const bool scanRow = std::abs(y - 44) <= 1 || std::abs(y - 156) <= 1;
        for (int x = 0; x < 300; ++x)
            if (!scanRow && zero.pixel(x, y) != one.pixel(x, y)) ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(zero, one) << "the scan line moved";
}

TEST(TexturePainters, RepaintTests) {
    PodiumStreakPainter streak;
    streak.setColorA(Qt::green);
    EXPECT_EQ(streak.repaintRequests(), 1) << "a changed colour repaints";
    streak.setPhase(0.25);
    streak.setPhase(0.25);
    EXPECT_EQ(streak.repaintRequests(), 2);
    DiagonalHatchPainter hatch;
    hatch.setLineOpacity(0.12);
    hatch.setLineOpacity(kNan);
    hatch.setLineOpacity(0);
    EXPECT_EQ(hatch.repaintRequests(), 2) << "NaN counts as 0: the 0 after it changes nothing";
    StarDustPainter dust;
    dust.setSeed(5);
    dust.setSeed(5);
    EXPECT_EQ(dust.repaintRequests(), 1);
}

// --- glows -------------------------------------------------------------------------

TEST(GlowPainters, AlphasRoundHalfAwayFromZero) {
    const std::pair<double, int> cases[] = {{0.3, 77}, {0.245, 62}, {0.19, 48}, {76.5 / 255, 77}, {0.26, 66},
                                            {1.5, 255}, {-1, 0}, {kNan, 0}};
    for (auto [alpha, n] : cases) EXPECT_EQ(alpha255(alpha), n) << alpha;
    const WheelTabGlowGeometry glow = wheelTabGlowGeometry({200, 200}, 0.3);
    ASSERT_EQ(glow.orbits.size(), 3);
    EXPECT_EQ(glow.orbits[0].alpha, 77);
    EXPECT_EQ(glow.orbits[1].alpha, 62);
    EXPECT_EQ(glow.orbits[2].alpha, 48);
    EXPECT_EQ(glow.dots.size(), 11);
}

TEST(GlowPainters, HaloThatDoesNotPulseKeepsItsAlphas) {
    for (double phase : {0.0, 0.3, 0.77}) {
        const PodiumHaloGeometry halo = podiumHaloGeometry({200, 200}, phase, false);
        ASSERT_EQ(halo.arcs.size(), 4);
        EXPECT_EQ(halo.arcs[0].alpha, 66) << phase;
        EXPECT_EQ(halo.arcs[1].alpha, 66) << phase;
        EXPECT_EQ(halo.arcs[2].alpha, 41) << phase;
        EXPECT_EQ(halo.arcs[3].alpha, 41) << phase;
        EXPECT_EQ(halo.dotAlpha, 66);
    }
    EXPECT_EQ(podiumHaloGeometry({200, 200}, 0.25, true).dotAlpha, 133);
    EXPECT_GT(podiumHaloGeometry({200, 200}, 0.25, true).arcs[0].alpha, 66) << "pulsing at its peak";

    // Drawn: the outer arc's middle at 66 / 255.
    const QImage image = render({200, 200}, [](QPainter& p) {
        PodiumHaloPainter::draw(p, {200, 200}, {0, Qt::red, Qt::red, Qt::red, false, false, true});
    });
    EXPECT_NEAR(onCircle(image, 97, 0.1 * kPi).alpha(), 66, 3);
    EXPECT_NEAR(onCircle(image, 97 - 8.4, 2 * kPi / 2.1 + 0.1 * kPi).alpha(), 41, 3) << "the third arc";
}

// The painted item keeps its glow's disc from phase to phase: its picture is
// the one drawn whole, through phases, a new colour, a new size and a pixel
// ratio of two.
TEST(GlowPainters, TheWheelTabItemPaintsWhatTheWholeDrawingShows) {
    struct Step {
        QSizeF size;
        QColor glow;
        double phase;
        qreal ratio;
    };
    WheelTabGlowPainter tab;
    for (const Step& step : {Step{{140, 120}, QColor(0x62DFFF), 0.2, 1}, Step{{140, 120}, QColor(0x62DFFF), 0.7, 1},
                             Step{{140, 120}, QColor(0xFF4F8B), 0.7, 1}, Step{{90, 80}, QColor(0xFF4F8B), 0.1, 1},
                             Step{{90, 80}, QColor(0xFF4F8B), 0.4, 2}}) {
        tab.setSize(step.size);
        tab.setGlowColor(step.glow);
        tab.setPhase(step.phase);
        WheelTabGlowPainter::Fields fields;
        fields.glowColor = step.glow;
        fields.dotColor = tab.dotColor();
        fields.phase = step.phase;
        const QSize pixels = (step.size * step.ratio).toSize();
        const QImage whole = render(pixels, [&](QPainter& p) {
            p.scale(step.ratio, step.ratio);
            WheelTabGlowPainter::draw(p, step.size, fields);
        });
        const QImage painted = render(pixels, [&](QPainter& p) {
            p.scale(step.ratio, step.ratio);
            tab.paint(&p);
        });
        EXPECT_EQ(painted, whole) << step.size.width() << " " << step.phase << " " << step.ratio;
    }
}

TEST(GlowPainters, RepaintTests) {
    GlowCardOrbitPainter card;
    card.setPhase(0.5);
    card.setPhase(0.9);
    EXPECT_EQ(card.repaintRequests(), 0) << "the card's picture is still";
    PodiumHaloPainter halo;
    halo.setColorC(Qt::yellow);
    halo.setPulsing(true);
    halo.setPulsing(true);
    EXPECT_EQ(halo.repaintRequests(), 2) << "colours repaint too";
    WheelTabGlowPainter tab;
    tab.setPhase(0.1);
    tab.setDotColor(Qt::white);
    EXPECT_EQ(tab.repaintRequests(), 2);
    for (const QSizeF& bad : kBadSizes) {
        const QImage image = render({40, 40}, [&](QPainter& p) {
            WheelTabGlowPainter::draw(p, bad, {});
            GlowCardOrbitPainter::draw(p, bad, {});
            PodiumHaloPainter::draw(p, bad, {});
        });
        EXPECT_EQ(image, render({40, 40}, [](QPainter&) {}));
    }
}

// --- notched bar -------------------------------------------------------------------

TEST(NotchedBarOutline, ClampsTable) {
    struct Case {
        const char* name;
        QSizeF size;
        double radius, depth, width;
        NotchedBarShape want;
    };
    const Case cases[] = {
        {"the signed-in bar", {354, 74}, 30, 31.32, 92, {30, 92, 31.32}},
        {"a pill below 60, depth capped", {300, 50}, 30, 40, 80, {25, 80, 29}},
        {"notch narrowed to W − 2r − 8", {100, 74}, 30, 20, 92, {30, 32, 20}},
        {"no notch below 2r + 8", {67, 74}, 30, 20, 92, {30, 0, 20}},
        {"a depth of 0", {300, 74}, 30, 0, 92, {30, 92, 0}},
        {"a negative height clamps safely", {300, -10}, 30, 20, 92, {0, 92, 0}},
        {"NaN wants count as 0", {300, 74}, kNan, kNan, kNan, {0, 0, 0}},
        {"negative wants", {300, 74}, -4, -3, -9, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const NotchedBarShape got = notchedBarShape(c.size, c.radius, c.depth, c.width);
        EXPECT_NEAR(got.radius, c.want.radius, 1e-9) << c.name;
        EXPECT_NEAR(got.notchWidth, c.want.notchWidth, 1e-9) << c.name;
        EXPECT_NEAR(got.notchDepth, c.want.notchDepth, 1e-9) << c.name;
    }
    for (const QSizeF& bad : kBadSizes) EXPECT_TRUE(notchedBarOutline(bad, 30, 20, 90).isEmpty());
}

TEST(NotchedBarOutline, OutlineAndPainterProbes) {
    const QSizeF box(300, 74);
    const QPainterPath outline = notchedBarOutline(box, 30, 31, 92);
    EXPECT_FALSE(outline.contains(QPointF(150, 25))) << "inside the notch";
    EXPECT_TRUE(outline.contains(QPointF(150, 36)));
    EXPECT_TRUE(outline.contains(QPointF(60, 3))) << "straight top beside the notch";
    EXPECT_FALSE(outline.contains(QPointF(2, 2))) << "the rounded corner";
    const QPainterPath straight = notchedBarOutline(box, 30, 0, 92);
    EXPECT_TRUE(straight.contains(QPointF(150, 2))) << "a depth of 0 leaves the top straight";
    const QPainterPath pill = notchedBarOutline({200, 40}, 30, 0, 0);
    EXPECT_FALSE(pill.contains(QPointF(3, 3)));
    EXPECT_TRUE(pill.contains(QPointF(3, 20))) << "half-circle ends";

    const QColor fill(10, 200, 30), border(250, 0, 0);
    const QImage image = render({300, 74}, [&](QPainter& p) {
        NotchedBarPainter::draw(p, box, {fill, border, Qt::transparent, 30, 92, 31});
    });
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corner";
    EXPECT_EQ(image.pixelColor(299, 73).alpha(), 0) << "corner";
    EXPECT_EQ(image.pixelColor(150, 10).alpha(), 0) << "notch";
    EXPECT_TRUE(nearColor(image.pixelColor(150, 55), fill));
    EXPECT_TRUE(nearColor(image.pixelColor(60, 37), fill));
    EXPECT_GT(image.pixelColor(150, 73).red(), 100) << "the border along the bottom";
    // A shadow darkens the notch's rim below the outline's own edge.
    const QImage shaded = render({300, 74}, [&](QPainter& p) {
        NotchedBarPainter::draw(p, box, {fill, border, QColor(0, 0, 0, 87), 30, 92, 31});
    });
    EXPECT_GT(shaded.pixelColor(150, 28).alpha(), image.pixelColor(150, 28).alpha());

    NotchedBarClipper clipper;
    clipper.setSize(box);
    clipper.setNotchWidth(92);
    clipper.setNotchDepth(31);
    EXPECT_FALSE(clipper.contains(QPointF(150, 20))) << "taps in the notch pass through";
    EXPECT_TRUE(clipper.contains(QPointF(150, 50)));
    EXPECT_EQ(clipper.repaintRequests(), 2);
    clipper.setNotchDepth(31);
    EXPECT_EQ(clipper.repaintRequests(), 2);
}

}  // namespace
}  // namespace quorvinel
