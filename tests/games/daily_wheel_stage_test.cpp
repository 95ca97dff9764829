// The wheel's stage: its geometry for every size, the picture rules, the
// painters drawn into pictures, the reaction's life and show-all view, and
// the stage's views.

#include "games/wheel/screen/daily_wheel_reaction_card_layout.h"
#include "games/wheel/screen/daily_wheel_scene_state.h"
#include "games/wheel/screen/daily_wheel_stage_layout.h"
#include "games/wheel/screen/daily_wheel_stage_painters.h"
#include "games/wheel/screen/daily_wheel_sweep_ring.h"

#include "core/errors.h"
#include "core/motion_policy.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/diagonal_gradient_painter.h"
#include "core/ui/hidden_painter_check.h"
#include "core/ui/quick_test_window.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// --- geometry -----------------------------------------------------------------

TEST(DailyWheelStageLayout, SizesGiveTheStageGeometry) {
    struct Case {
        double w, h;
        bool wide, portraitPhone, smallPortrait;
        double t0, u, centerY, dockWidth, dockLift;
    };
    const Case cases[] = {
        {1100, 650, true, false, false, 1, 0, 364, 940, 30},
        {390, 640, false, true, true, 0, 0, 358.4, 362, 14},
        {1000, 700, true, false, false, 1, 0, 392, 940, 30},
        {760, 599, false, false, false, 0.5, 0, 0, 732, 22},
        {1600, 930, true, false, false, 1, 1, 0, 940, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const DailyWheelStageLayout l = computeStageLayout(c.w, c.h);
        EXPECT_EQ(l.wideLayout, c.wide);
        EXPECT_EQ(l.compact, !c.wide);
        EXPECT_EQ(l.portraitPhone, c.portraitPhone);
        EXPECT_EQ(l.smallPortrait, c.smallPortrait);
        EXPECT_NEAR(l.t0, c.t0, 1e-3);
        EXPECT_NEAR(l.u, c.u, 1e-3);
        if (c.centerY > 0) EXPECT_NEAR(l.centerY, c.centerY, 0.05);
        EXPECT_NEAR(l.dockWidth, c.dockWidth, 0.05);
        EXPECT_NEAR(l.dockLift, c.dockLift, 0.05);
        EXPECT_DOUBLE_EQ(l.centerX, c.w / 2);
    }
}

TEST(DailyWheelStageLayout, HeroineReactionCardAndArena) {
    // 1000 x 700: the card stands beside the heroine.
    const DailyWheelStageLayout l = computeStageLayout(1000, 700);
    EXPECT_NEAR(l.heroineWidth, 447.6, 0.05);
    EXPECT_NEAR(l.heroineHeight, 537.1, 0.05);
    EXPECT_NEAR(l.heroineTop, 16, 0.05);
    EXPECT_TRUE(l.cardBeside);
    EXPECT_NEAR(l.cardLeft, 590.6, 0.05);
    EXPECT_NEAR(l.cardTop, 80.5, 0.05);
    EXPECT_DOUBLE_EQ(l.cardWidth, 280);
    EXPECT_DOUBLE_EQ(l.cardMargin, 16);
    EXPECT_DOUBLE_EQ(l.cardBottomLimit, 700 - 30 - 88);
    // The arena of the hall picture: (836, 435) on the 1672 x 941 art.
    const double s = std::max(1000 / 1672.0, 700 / 941.0), z = 1.08;
    EXPECT_NEAR(l.arenaRx, 540 * s * z, 1e-6);
    EXPECT_NEAR(l.arenaRy, 193 * s * z, 1e-6);
    const double originY = (700 - 941 * s) / 2;
    EXPECT_NEAR(l.arenaY, 350 + z * (originY + s * 435 - 350), 1e-6);
    EXPECT_NEAR(l.orbitRx, std::min(l.arenaRx, 500.0 - 28 - 80), 1e-6);

    EXPECT_FALSE(computeStageLayout(899, 700).cardBeside) << "never beside below 900 px";

    // A phone: stacked card right above the dock, the showcase slot.
    const DailyWheelStageLayout phone = computeStageLayout(390, 640);
    EXPECT_FALSE(phone.cardBeside);
    EXPECT_DOUBLE_EQ(phone.cardLeft, 12);
    EXPECT_DOUBLE_EQ(phone.cardWidth, 366);
    EXPECT_DOUBLE_EQ(phone.cardTop, 640 - 14 - 88);
    EXPECT_NEAR(phone.arenaRx, 1.06 * phone.orbitRx, 1e-9);
    EXPECT_NEAR(phone.arenaRy, 1.18 * phone.orbitRy, 1e-9);
    EXPECT_GE(phone.showcaseSize, 72);
    EXPECT_LE(phone.showcaseSize, 140);
    EXPECT_DOUBLE_EQ(phone.showcaseLeft, 195 - phone.showcaseSize / 2);
}

TEST(DailyWheelStageLayout, BrokenSizesGiveAFiniteLayout) {
    EXPECT_DOUBLE_EQ(computeStageLayout(800, kInf).height, 690);
    EXPECT_DOUBLE_EQ(computeStageLayout(700, kInf).height, 670);
    for (const auto& [w, h] : {std::pair{0.0, 0.0}, {kNaN, kNaN}, {kInf, kInf}, {-5.0, 300.0}, {10.0, 10.0}, {300.0, kNaN}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const DailyWheelStageLayout l = computeStageLayout(w, h);
        for (double v : {l.width, l.height, l.centerX, l.centerY, l.orbitX, l.orbitY, l.orbitRx, l.orbitRy, l.arenaX,
                         l.arenaY, l.arenaRx, l.arenaRy, l.dockWidth, l.dockLift, l.heroineWidth, l.heroineHeight,
                         l.heroineTop, l.cardLeft, l.cardWidth, l.cardTop, l.cardBottomLimit, l.showcaseSize,
                         l.showcaseLeft, l.showcaseTop})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(l.orbitRx, 0);
        EXPECT_GE(l.orbitRy, 0);
        EXPECT_GE(l.heroineHeight, 0);
        EXPECT_GE(l.dockWidth, 0);
    }
}

TEST(DailyWheelStageLayout, ReactionCardPlacementClamps) {
    struct Case {
        double left, width, top, margin, bottom, parent, child;
        double x, y, height, maxHeight;
    };
    const Case cases[] = {
        {590.6, 280, 80.5, 16, 582, 1000, 200, 590.6, 80.5, 200, 566},  // as laid out
        {900, 280, 80, 16, 582, 1000, 200, 720, 80, 200, 566},          // right edge
        {-40, 280, 80, 16, 582, 1000, 200, 0, 80, 200, 566},            // left edge
        {12, 366, 538, 12, 538, 390, 120, 12, 418, 120, 526},           // phone: above the dock
        {12, 366, 0, 12, 538, 390, 900, 12, 12, 526, 526},              // too tall: at most B - margin
        {0, 500, 50, 12, 5, 300, 100, 0, 12, 0, 0},                     // no room at all
        {kNaN, kNaN, kNaN, 12, 538, 390, kNaN, 0, 12, 0, 526},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.child);
        const auto p = dailyWheelReactionCardPlacement(c.left, c.width, c.top, c.margin, c.bottom, c.parent, c.child);
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        EXPECT_NEAR(p.height, c.height, 1e-9);
        EXPECT_NEAR(p.maxHeight, c.maxHeight, 1e-9);
        EXPECT_DOUBLE_EQ(p.width, std::isfinite(c.width) ? c.width : 0);
    }
}

TEST(DailyWheelStageLayout, DecodeWidths) {
    struct Case {
        int got, want;
        const char* what;
    };
    const QSizeF hall = kDailyWheelHallDesktopArt, hallMobile = kDailyWheelHallMobileArt, airi(864, 1821), mira(1024, 1536);
    const Case cases[] = {
        {stageCoverDecodeWidth(std::nullopt, hall, {1280, 720}, 1, 1.08), 1408, "1280x720 desktop"},
        {stageCoverDecodeWidth(640, hall, {1280, 720}, 1, 1.08), 640, "low-resource desktop"},
        {stageCoverDecodeWidth(std::nullopt, hall, {1280, 720}, 2, 1.15), 1672, "ratio 2, u 1: the art width"},
        {stageCoverDecodeWidth(std::nullopt, hall, {0, 720}, 1, 1.08), 1672, "no width"},
        {stageCoverDecodeWidth(std::nullopt, hallMobile, {kInf, kInf}, 1, 1.08), 941, "unbounded mobile"},
        {stageCoverDecodeWidth(640, hall, {0, 0}, 1, 1.08), 640, "low-resource limit"},
        {stageContainDecodeWidth(std::nullopt, airi, {400, 600}, 1), 320, "heroine 400x600"},
        {stageContainDecodeWidth(512, airi, {400, 600}, 2), 512, "low-resource heroine at ratio 2"},
        {stageContainDecodeWidth(std::nullopt, mira, {0, 0}, 1), 1024, "no box: the art width"},
        {stageContainDecodeWidth(512, airi, {0, 0}, 1), 512, "no box, low-resource"},
        {stageRasterDecodeWidth(1672, 4, 100, 1), 320, "ratio 4 counts as 3"},
        {stageRasterDecodeWidth(1672, 0.5, 100, 1), 128, "ratio 0.5 counts as 1"},
        {stageRasterDecodeWidth(1672, kInf, 100, 1), 128, "infinite ratio counts as 1"},
        {stageRasterDecodeWidth(1672, 1, 1, 1), 32, "at least one bucket"},
        {stageRasterDecodeWidth(10, 1, 1e12, 1), 24, "a tiny limit is 24"},
        {stageRasterDecodeWidth(1672, 1, 100, kNaN), 128, "no scale"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(DailyWheelStageLayout, HeroinesCountsAndActions) {
    for (const auto& [m, name, own] : {std::tuple{0, "АИРИ", 1}, {-3, "АИРИ", 1}, {1, "АИРИ", 1}, {2, "МИРА", 2}, {3, "МИРА", 2},
                                       {4, "МИРА", 2}, {5, "РЕЙНА", 5}, {7, "РЕЙНА", 5}, {9, "РЕЙНА", 5},
                                       {10, "ХИКАРИ", 10}, {25, "ХИКАРИ", 10}}) {
        EXPECT_EQ(dailyWheelHeroineFor(m).name, QString::fromUtf8(name)) << m;
        EXPECT_EQ(dailyWheelHeroineFor(m).multiplier, own) << m;
    }
    EXPECT_EQ(dailyWheelHeroineFor(2).artSize, QSizeF(1024, 1536));
    EXPECT_EQ(dailyWheelHeroineFor(10).asset, QStringLiteral("assets/daily_carousel/heroines/hikari_x10.webp"));

    EXPECT_EQ(dailyWheelCountChoices({1, 2, 5, 10}, 3), (QList<int>{1, 2, 3, 5, 10}));
    EXPECT_EQ(dailyWheelCountChoices({0, 5, 5}, 5), QList<int>{5});
    EXPECT_EQ(dailyWheelCountChoices({-1, 0}, 0), QList<int>{});
    EXPECT_EQ(dailyWheelCountChoices({10, 2}, 1), (QList<int>{1, 2, 10}));

    for (const auto& [wins, count, offered] : {std::tuple{2, 2, true}, {5, 5, true}, {10, 10, true}, {1, 2, false},
                                               {4, 3, false}, {1, 1, false}, {2, 1, false}})
        EXPECT_EQ(dailyWheelShowAllOffered(wins, count), offered) << wins << " of " << count;
    EXPECT_DOUBLE_EQ(dailyWheelShowAllSheetStart(4), 0.62);
    EXPECT_DOUBLE_EQ(dailyWheelShowAllSheetStart(5), 0.78);
    EXPECT_EQ(dailyWheelStageActionLabel(), QString::fromUtf8("КРУТИТЬ"));

    EXPECT_EQ(dailyWheelParallaxTarget(0, 0, 400, 200), QPointF(-1, -1));
    EXPECT_EQ(dailyWheelParallaxTarget(300, 100, 400, 200), QPointF(0.5, 0));
    EXPECT_EQ(dailyWheelParallaxTarget(900, -50, 400, 200), QPointF(1, -1));
    EXPECT_EQ(dailyWheelParallaxTarget(10, 10, 0, 200), QPointF());
}

// --- painters -------------------------------------------------------------------

const QColor kGround(0x04, 0x08, 0x17);

QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGround);
    return image;
}
int brightness(const QImage& image, QPoint p) {
    const QColor c = image.pixelColor(p);
    return c.red() + c.green() + c.blue();
}
int groundBrightness() { return kGround.red() + kGround.green() + kGround.blue(); }

TEST(DailyWheelStagePainters, AtmosphereConeAndMotes) {
    const QSize size(400, 300);
    QImage image = canvas(size);
    {
        QPainter p(&image);
        WheelAtmospherePainter::draw(p, QSizeF(size), true, 0.9);
    }
    const QPolygonF cone = wheelAtmosphereCone(QSizeF(size));
    const QList<WheelAtmosphereMote> motes = wheelAtmosphereMotes(QSizeF(size), WheelAtmospherePainter::kFrozenPhase);
    auto clearOfMotes = [&](QPointF at) {
        for (const auto& m : motes)
            if (QLineF(at, m.center).length() < m.radius + 3) return false;
        return true;
    };
    int inside = 0, outside = 0;
    for (int x = 8; x < size.width(); x += 16) {
        for (int y = 8; y < size.height(); y += 16) {
            const QPointF at(x, y);
            if (!clearOfMotes(at)) continue;
            const bool in = cone.containsPoint(at, Qt::OddEvenFill);
            // Antialiased edges are neither.
            if (cone.containsPoint(at + QPointF(3, 0), Qt::OddEvenFill) != in ||
                cone.containsPoint(at - QPointF(3, 0), Qt::OddEvenFill) != in)
                continue;
            // The gradient fades out by 0.72 H: only the upper cone is lit.
            if (in && y < 0.5 * size.height()) {
                EXPECT_GT(brightness(image, at.toPoint()), groundBrightness()) << x << "," << y;
                ++inside;
            } else if (!in) {
                EXPECT_EQ(image.pixelColor(at.toPoint()), kGround) << x << "," << y;
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 5);
    EXPECT_GT(outside, 50);
    // The corner stays the stage's ground.
    if (clearOfMotes(QPointF(0, 0))) EXPECT_EQ(image.pixelColor(0, 0), kGround);

    // Motes wrap round the edges at any phase.
    ASSERT_EQ(motes.size(), 46);
    for (double phase : {0.0, 0.28, 0.999, 7.5, -2.0})
        for (const auto& m : wheelAtmosphereMotes(QSizeF(size), phase)) {
            EXPECT_GE(m.center.x(), 0);
            EXPECT_LT(m.center.x(), size.width());
            EXPECT_GE(m.center.y(), 0);
            EXPECT_LT(m.center.y(), size.height());
            EXPECT_GE(m.alpha, 45);
            EXPECT_LE(m.alpha, 155);
            EXPECT_GE(m.radius, 0.7);
            EXPECT_LE(m.radius, 2.5);
        }
}

TEST(DailyWheelStagePainters, RunicArenaAtItsRadii) {
    const QSize size(420, 240);
    QImage image = canvas(size);
    RunicArenaPainter::Fields f;
    f.frozen = true;
    f.center = QPointF(210, 120);
    f.radiusX = 160;
    f.radiusY = 70;
    {
        QPainter p(&image);
        RunicArenaPainter::draw(p, QSizeF(size), f, 0);
    }
    // The outer ring passes through the oval's ends; the middle stays dark.
    EXPECT_GT(brightness(image, QPoint(210 + 160, 120)), groundBrightness() + 60);
    EXPECT_GT(brightness(image, QPoint(210, 120 + 70)), groundBrightness() + 60);
    EXPECT_EQ(image.pixelColor(210, 120), kGround);
    EXPECT_EQ(image.pixelColor(210 + 60, 120 - 20), kGround);
    // Ticks stand between 0.88 and 0.94 of the radii.
    for (const QLineF& t : runicArenaTicks(f.center, f.radiusX, f.radiusY, 0.28)) {
        const double dx1 = (t.p1().x() - 210) / 160, dy1 = (t.p1().y() - 120) / 70;
        EXPECT_NEAR(std::hypot(dx1, dy1), 0.88, 1e-9);
    }
    // Zero radii draw nothing.
    QImage empty = canvas(size);
    f.radiusX = 0;
    {
        QPainter p(&empty);
        RunicArenaPainter::draw(p, QSizeF(size), f, 0);
    }
    EXPECT_EQ(empty, canvas(size));
}

TEST(DailyWheelStagePainters, ArenaHaloIsABlurOfItsBand) {
    // The halo is a 16 wide band on the oval grown by 10, #58DFFF at 34/255
    // under a blur of sigma 14: across the band, right of the oval where
    // nothing else is drawn, its alpha is 34 × (Φ((d + 8) / 14) − Φ((d − 8) / 14)).
    const QSize size(700, 400);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    RunicArenaPainter::Fields f;
    f.frozen = true;
    f.center = QPointF(300, 200);
    f.radiusX = 200;
    f.radiusY = 100;
    {
        QPainter p(&image);
        RunicArenaPainter::draw(p, QSizeF(size), f, 0);
    }
    const auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    for (const double d : {0.0, 7.0, 14.0, 28.0, 45.0}) {
        SCOPED_TRACE(d);
        const int x = int(300 + 200 + 10 + d);
        const double expected = 34 * (phi((d + 8) / 14) - phi((d - 8) / 14));
        EXPECT_NEAR(qAlpha(image.pixel(x, 200)), expected, 2.0);
    }
}

TEST(DailyWheelStagePainters, SpeechTailPointsItsWay) {
    const QSize size(14, 23);
    for (auto side : {SpeechTailPainter::Side::Left, SpeechTailPainter::Side::Right}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        SpeechTailPainter::Fields f;
        f.side = side;
        {
            QPainter p(&image);
            SpeechTailPainter::draw(p, QSizeF(size), f);
        }
        const bool left = side == SpeechTailPainter::Side::Left;
        // The broad side is filled, the tip's corners are empty.
        EXPECT_GT(image.pixelColor(left ? 12 : 1, 11).alpha(), 200);
        EXPECT_EQ(image.pixelColor(left ? 0 : 13, 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(left ? 0 : 13, 21).alpha(), 0);
    }
    EXPECT_EQ(SpeechTailPainter::triangle(SpeechTailPainter::Side::Left, {14, 23}),
              QPolygonF({QPointF(14, 0), QPointF(14, 23), QPointF(0, 11.5)}));
    EXPECT_TRUE(SpeechTailPainter::triangle(SpeechTailPainter::Side::None, {14, 23}).isEmpty());
}

TEST(DailyWheelStagePainters, FrozenAuraAndStillEmbersIgnoreThePhase) {
    const QSize size(300, 420);
    auto aura = [&](bool frozen, double phase, HeroineAuraPainter::Pass pass) {
        QImage image = canvas(size);
        HeroineAuraPainter::Fields f;
        f.frozen = frozen;
        f.pass = pass;
        QPainter p(&image);
        HeroineAuraPainter::draw(p, QSizeF(size), f, phase);
        p.end();
        return image;
    };
    for (auto pass : {HeroineAuraPainter::Pass::Back, HeroineAuraPainter::Pass::Front}) {
        EXPECT_EQ(aura(true, 0.1, pass), aura(true, 0.9, pass));
        // Frozen draws fewer sparks than a running aura at the same phase.
        EXPECT_NE(aura(true, 0.1, pass), aura(false, HeroineAuraPainter::kFrozenPhase, pass));
        EXPECT_NE(aura(false, 0.1, pass), aura(false, 0.6, pass));
        EXPECT_NE(aura(true, 0.1, pass), canvas(size)) << "something is drawn";
    }
    EXPECT_NE(aura(true, 0, HeroineAuraPainter::Pass::Back), aura(true, 0, HeroineAuraPainter::Pass::Front));

    HeroineEmbersPainter::Fields still;
    EXPECT_EQ(heroineEmbers(QSizeF(size), false, 40, HeroineEmbersPainter::kStillPhase).size(), 12);
    EXPECT_EQ(heroineEmbers(QSizeF(size), true, 22, 0.5).size(), 10);
    auto embers = [&](const HeroineEmbersPainter::Fields& f, double phase) {
        QImage image = canvas(size);
        QPainter p(&image);
        HeroineEmbersPainter::draw(p, QSizeF(size), f, phase);
        p.end();
        return image;
    };
    EXPECT_EQ(embers(still, 0.1), embers(still, 0.7));
    HeroineEmbersPainter::Fields moving;
    moving.animated = true;
    EXPECT_NE(embers(moving, 0.1), embers(moving, 0.7));
    // Odd embers rise right of the centre line, even ones left of it.
    const auto list = heroineEmbers(QSizeF(size), false, 40, 0.3);
    for (int j = 0; j < list.size(); ++j) EXPECT_EQ(list[j].center.x() > 150, j % 2 == 1) << j;
}

TEST(DailyWheelStagePainters, AuraGeometry) {
    // A very low stage caps the feet and keeps the span at least 1.
    const HeroineAuraLines low = heroineAuraLines({200, 50}, false, 40);
    EXPECT_DOUBLE_EQ(low.y0, 50 - 60);
    EXPECT_DOUBLE_EQ(low.span, 1);
    const HeroineAuraLines compact = heroineAuraLines({200, 400}, true, 22);
    EXPECT_DOUBLE_EQ(compact.y0, std::min(0.87 * 400 + 0.34 * 22, 360.0));
    EXPECT_DOUBLE_EQ(compact.y1, 0.16 * 400 + 0.38 * 22);
    // Samples within ±0.09 belong to both passes.
    for (double c : {-0.09, 0.0, 0.09}) {
        EXPECT_TRUE(heroineAuraSampleInPass(c, true)) << c;
        EXPECT_TRUE(heroineAuraSampleInPass(c, false)) << c;
    }
    EXPECT_FALSE(heroineAuraSampleInPass(-0.1, true));
    EXPECT_FALSE(heroineAuraSampleInPass(0.1, false));
    // Each pass covers its half of the ribbon, the two together all of it.
    HeroineRibbon ribbon{380, 60, 3.1, 0, 1, 0.31, 2.42};
    int points = 0;
    for (bool front : {true, false})
        for (const QPolygonF& run : heroineRibbonRuns({300, 420}, false, ribbon, front)) points += run.size();
    EXPECT_GE(points, 97);
    EXPECT_GE(heroineRibbonRuns({300, 420}, false, ribbon, true).size(), 2);
}

// The orbit card's fill runs from its top-left corner through the navy middle
// to the bottom-right: the top-right corner already shows the middle colour.
TEST(DailyWheelStagePainters, OrbitCardFillRunsDiagonally) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        DiagonalGradientPainter::paintGradient(painter, 100, 100, QColor("#FF0000"), QColor("#0000FF"), 0,
                                               QColor("#00FF00"));
    }
    struct Case {
        QPoint at;
        char strongest;
    };
    for (const Case& c : {Case{{1, 1}, 'r'}, Case{{98, 1}, 'g'}, Case{{1, 98}, 'g'}, Case{{50, 50}, 'g'},
                          Case{{98, 98}, 'b'}}) {
        const QColor px = image.pixelColor(c.at);
        const char strongest = px.red() >= px.green() && px.red() >= px.blue() ? 'r' : (px.green() >= px.blue() ? 'g' : 'b');
        EXPECT_EQ(strongest, c.strongest) << c.at.x() << "," << c.at.y() << " " << px.name().toStdString();
    }
}

TEST(DailyWheelStagePainters, RepaintOnlyOnTheListedChanges) {
    HeroineAuraPainter aura;
    aura.setFrozen(true);
    const int afterFreeze = aura.repaintRequests();
    aura.setAnimation(0.5);
    aura.setAnimation(0.7);
    EXPECT_EQ(aura.repaintRequests(), afterFreeze) << "a frozen aura does not follow the phase";
    aura.setFrozen(false);
    aura.setAnimation(0.2);
    EXPECT_EQ(aura.repaintRequests(), afterFreeze + 2);
    aura.setColor(QColor(0xFF69BE));
    aura.setColor(QColor(0xFF69BE));
    EXPECT_EQ(aura.repaintRequests(), afterFreeze + 3);
    aura.setPass(HeroineAuraPainter::Pass::Front);
    EXPECT_EQ(aura.repaintRequests(), afterFreeze + 4);

    HeroineEmbersPainter embers;
    embers.setAnimation(0.4);
    EXPECT_EQ(embers.repaintRequests(), 0) << "still embers ignore the phase";
    embers.setAnimated(true);
    embers.setAnimation(0.6);
    EXPECT_EQ(embers.repaintRequests(), 2);

    WheelAtmospherePainter atmosphere;
    atmosphere.setFrozen(true);
    atmosphere.setAnimation(0.3);
    EXPECT_EQ(atmosphere.repaintRequests(), 1);

    RunicArenaPainter arena;
    arena.setFrozen(true);
    arena.setAnimation(0.9);
    arena.setCenter({10, 10});
    arena.setRadiusX(5);
    arena.setRadiusY(5);
    arena.setRadiusY(5);
    EXPECT_EQ(arena.repaintRequests(), 4);

    SpeechTailPainter tail;
    tail.setFillColor(Qt::red);
    EXPECT_EQ(tail.repaintRequests(), 0) << "the fill never repaints";
    tail.setSide(SpeechTailPainter::Side::Right);
    tail.setBorderColor(Qt::green);
    EXPECT_EQ(tail.repaintRequests(), 2);
}

// --- the scene's state ----------------------------------------------------------

class DailyWheelSceneStateTest : public testing::Test {
protected:
    void SetUp() override { scene.setSystemReducedForTesting(false); }
    void showReaction(const QString& id, int wins = 3, int count = 5) {
        scene.setReactionWinCount(wins);
        scene.setReactionCount(count);
        scene.setReactionId(id);
    }
    test::FakeClock clock;
    DailyWheelSceneState scene;
    int dismissals = 0;
    QList<bool> focusReturns;
    QList<std::pair<bool, double>> opened;
    QMetaObject::Connection a = QObject::connect(&scene, &DailyWheelSceneState::dismissRequested, [this] { ++dismissals; });
    QMetaObject::Connection b = QObject::connect(&scene, &DailyWheelSceneState::focusReturnRequested,
                                                 [this](bool all) { focusReturns.append(all); });
    QMetaObject::Connection c = QObject::connect(&scene, &DailyWheelSceneState::showAllRequested,
                                                 [this](bool dialog, double start) { opened.append({dialog, start}); });
};

TEST_F(DailyWheelSceneStateTest, TheReactionLivesTenSeconds) {
    scene.setCanDismiss(true);
    showReaction(QStringLiteral("reaction-1"));
    EXPECT_TRUE(scene.reactionTimerRunning());
    EXPECT_EQ(scene.recordedReactionId(), QStringLiteral("reaction-1"));
    clock.advance(std::chrono::milliseconds(9999));
    EXPECT_EQ(dismissals, 0);
    // A new reaction starts from full.
    showReaction(QStringLiteral("reaction-2"));
    clock.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(dismissals, 0);
    clock.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(scene.recordedReactionId().isEmpty());
    EXPECT_FALSE(scene.reactionTimerRunning());

    // Dismiss now only for the recorded reaction.
    showReaction(QStringLiteral("reaction-3"));
    scene.dismissNow();
    EXPECT_EQ(dismissals, 2);
    scene.dismissNow();
    EXPECT_EQ(dismissals, 2) << "nothing recorded any more";
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(dismissals, 2);

    // Without the screen's dismiss operation the reaction stays.
    scene.setCanDismiss(false);
    showReaction(QStringLiteral("reaction-4"));
    EXPECT_FALSE(scene.reactionTimerRunning());
    clock.advance(std::chrono::seconds(20));
    scene.dismissNow();
    EXPECT_EQ(dismissals, 2);
}

TEST_F(DailyWheelSceneStateTest, ShowAllPausesTheCountdownAndRestartsItOnClose) {
    scene.setCanDismiss(true);
    showReaction(QStringLiteral("reaction-1"), 3, 5);
    ASSERT_TRUE(scene.showAllOffered());
    clock.advance(std::chrono::milliseconds(9000));
    scene.openShowAll(QStringLiteral("reaction-1"), 599);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened[0].first) << "a sheet below 600 px";
    EXPECT_DOUBLE_EQ(opened[0].second, 0.62);
    EXPECT_TRUE(scene.showAllOpen());
    EXPECT_FALSE(scene.reactionTimerRunning());
    scene.openShowAll(QStringLiteral("reaction-1"), 599);
    EXPECT_EQ(opened.size(), 1) << "never twice";
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(dismissals, 0);

    scene.showAllClosed();
    ASSERT_TRUE(test::spinUntil([&] { return !scene.showAllOpen(); }));
    EXPECT_EQ(scene.reactionEpoch(), 1);
    EXPECT_EQ(focusReturns, QList<bool>{true});
    clock.advance(std::chrono::milliseconds(9999));
    EXPECT_EQ(dismissals, 0) << "the countdown starts from full";
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(dismissals, 1);

    // At 600 px a dialog; more than 4 wins start the sheet higher.
    showReaction(QStringLiteral("reaction-2"), 6, 10);
    EXPECT_EQ(scene.reactionEpoch(), 0);
    scene.openShowAll(QStringLiteral("reaction-2"), 600);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].first);
    EXPECT_DOUBLE_EQ(opened[1].second, 0.78);
    scene.showAllClosed();
}

TEST_F(DailyWheelSceneStateTest, ShowAllRefusalsErrorsAndChanges) {
    scene.setCanDismiss(true);
    // Not offered: a single spin, one prize, a count of 3.
    for (const auto& [wins, count] : {std::pair{1, 2}, {4, 3}, {3, 1}}) {
        showReaction(QStringLiteral("r-%1-%2").arg(wins).arg(count), wins, count);
        scene.openShowAll(scene.reactionId(), 900);
    }
    EXPECT_TRUE(opened.isEmpty());
    showReaction(QStringLiteral("reaction-9"), 2, 2);
    scene.openShowAll(QStringLiteral("another"), 900);
    EXPECT_TRUE(opened.isEmpty()) << "only the current reaction";

    // The view fails: the same clean-up, then the failure.
    bool failed = false;
    try {
        test::runTask(scene.runShowAll(QStringLiteral("reaction-9"), [] {
            return Task<void>::fromError(std::make_exception_ptr(MessageException(QStringLiteral("no overlay"))));
        }));
    } catch (const MessageException&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(scene.showAllOpen());
    EXPECT_EQ(scene.reactionEpoch(), 1);
    EXPECT_TRUE(scene.reactionTimerRunning());
    EXPECT_EQ(focusReturns, QList<bool>{true});

    // The reaction changes while the view is open: no epoch for the new one,
    // focus back to the stage, and the new reaction still gets its 10 s.
    scene.openShowAll(QStringLiteral("reaction-9"), 900);
    ASSERT_EQ(opened.size(), 1);
    showReaction(QStringLiteral("reaction-10"), 2, 2);
    EXPECT_FALSE(scene.reactionTimerRunning());
    scene.showAllClosed();
    ASSERT_TRUE(test::spinUntil([&] { return !scene.showAllOpen(); }));
    EXPECT_EQ(scene.reactionEpoch(), 0);
    EXPECT_EQ(focusReturns.last(), false);
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(dismissals, 1);
}

TEST(DailyWheelSceneStateLife, GoingAwayWithTheViewOpen) {
    test::FakeClock clock;
    int focus = 0;
    {
        DailyWheelSceneState scene;
        scene.start();
    scene.start();
        scene.setCanDismiss(true);
        scene.setReactionWinCount(2);
        scene.setReactionCount(2);
        scene.setReactionId(QStringLiteral("reaction-1"));
        QObject::connect(&scene, &DailyWheelSceneState::focusReturnRequested, [&] { ++focus; });
        scene.openShowAll(QStringLiteral("reaction-1"), 1000);
        ASSERT_TRUE(scene.showAllOpen());
    }
    clock.advance(std::chrono::seconds(20));
    QCoreApplication::processEvents();
    EXPECT_EQ(focus, 0);
}

TEST(DailyWheelSceneStateLife, ParallaxFollowsThePointerOnDesktops) {
    DailyWheelSceneState scene;
    scene.start();
    scene.setSystemReducedForTesting(false);
    scene.pointerMoved(300, 100, 400, 200, true, false);
    EXPECT_EQ(scene.parallax(), QPointF(0.5, 0));
    scene.pointerMoved(300.5, 100, 400, 200, true, false);
    EXPECT_EQ(scene.parallax(), QPointF(0.5, 0)) << "below the least step";
    scene.pointerMoved(0, 0, 400, 200, true, true);
    EXPECT_EQ(scene.parallax(), QPointF(0.5, 0)) << "not on handhelds";
    scene.pointerMoved(0, 0, 400, 200, false, false);
    EXPECT_EQ(scene.parallax(), QPointF(0.5, 0)) << "not with animations off";
    scene.pointerLeft();
    EXPECT_EQ(scene.parallax(), QPointF());
    scene.pointerMoved(0, 0, 400, 200, true, false);
    scene.setSystemReducedForTesting(true);
    EXPECT_EQ(scene.parallax(), QPointF()) << "the system's reduced motion resets it";
}

// --- views ------------------------------------------------------------------------

QQuickItem* stageChild(test::UiTestWindow& ui, const char* name) {
    return test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
}

QByteArray sceneView(int width, int height, const QByteArray& extra = {}) {
    return R"(import QtQuick
import Quorvinel.Games.Wheel
Item {
    anchors.fill: parent
    property int actions: 0
    property var counts: []
    property int dismissed: 0
    DailyWheelScene {
        objectName: "scene"
        width: )" + QByteArray::number(width) + R"(
        height: )" + QByteArray::number(height) + R"(
        cards: [{ title: "+50 XP", rarity: "rare", type: "xp" }, { title: "Рамка", rarity: "epic", type: "profile_frame" },
                { title: "+10 XP", rarity: "common", type: "xp" }]
        canSpin: true
        actionSemanticsLabel: "Крутить"
        spinAction: function() { parent.actions += 1; }
        chosenCount: 1
        offeredCounts: [1, 2, 5]
        countSelectedAction: function(count) { parent.counts.push(count); }
        dismissReactionAction: function() { parent.dismissed += 1; }
)" + extra + R"(
    }
})";
}

TEST(DailyWheelSceneView, DesktopStageLayersAndDock) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    for (const char* key : {"dailyWheelGameScene", "daily-wheel-atmosphere-effects", "daily-wheel-stage-center",
                            "daily-wheel-arena-geometry", "daily-wheel-card-orbit-geometry",
                            "daily-wheel-runic-arena-effects", "daily-wheel-heroine-raster-boundary",
                            "daily-wheel-heroine-1", "daily-wheel-heroine-aura-back", "daily-wheel-heroine-aura-front",
                            "daily-wheel-action-dock", "daily-wheel-desktop-control-dock", "daily-wheel-control-dock",
                            "daily-wheel-dock-surface", "daily-wheel-action-pane", "daily-wheel-mobile-action-pane",
                            "daily-wheel-animation-toggle", "daily-wheel-multiplier-surface", "daily-wheel-action"})
        EXPECT_TRUE(stageChild(ui, key)) << key;
    EXPECT_FALSE(stageChild(ui, "daily-wheel-mobile-control-dock"));
    QQuickItem* center = stageChild(ui, "daily-wheel-stage-center");
    EXPECT_NEAR(center->y() + 1, 364, 0.05);
    QQuickItem* dock = stageChild(ui, "daily-wheel-action-dock");
    EXPECT_NEAR(dock->width(), 940, 0.01);
    EXPECT_NEAR(dock->y() + dock->height(), 650 - 30, 0.01);
    EXPECT_EQ(stageChild(ui, "daily-wheel-action-label")->property("text").toString(), QString::fromUtf8("КРУТИТЬ"));
    EXPECT_EQ(stageChild(ui, "daily-wheel-multiplier-label")->property("text").toString(), QString::fromUtf8("×1"));
    QQuickItem* action = stageChild(ui, "daily-wheel-action");
    EXPECT_NEAR(action->scale(), 1.014, 1e-9) << "breathing at rest";
    QMetaObject::invokeMethod(action, "clicked");
    EXPECT_EQ(ui.root->property("actions").toInt(), 1);
    EXPECT_FALSE(stageChild(ui, "daily-wheel-dock-divider")->isVisible()) << "no recent wins, no divider";
    // The dock lies on a blur of the hall (sigma 11).
    QQuickItem* dockBlur = stageChild(ui, "daily-wheel-dock-blur");
    ASSERT_TRUE(dockBlur);
    EXPECT_TRUE(dockBlur->isVisible());
    EXPECT_EQ(dockBlur->property("blurRadius").toDouble(), 33);
    EXPECT_FALSE(stageChild(ui, "daily-wheel-heroine-dialog")->isVisible());

    // A reaction: the card beside the heroine, the button dull and still.
    QQuickItem* scene = stageChild(ui, "scene");
    QQmlProperty::write(scene, QStringLiteral("reaction"),
                        QVariantMap{{QStringLiteral("id"), QStringLiteral("reaction-1")},
                                    {QStringLiteral("count"), 5},
                                    {QStringLiteral("text"), QString::fromUtf8("Отлично!")},
                                    {QStringLiteral("wins"), QVariantList{QVariantMap{}, QVariantMap{}}}});
    QQuickItem* card = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (card = stageChild(ui, "daily-wheel-heroine-dialog")) && card->isVisible() && card->height() > 0; }));
    const QPointF at = card->mapToItem(scene, QPointF(0, 0));
    const DailyWheelStageLayout l = computeStageLayout(1100, 650);
    ASSERT_TRUE(l.cardBeside);
    EXPECT_NEAR(at.x(), l.cardLeft, 0.01);
    EXPECT_NEAR(at.y(), l.cardTop, 0.01);
    EXPECT_NEAR(card->width(), l.cardWidth, 0.01);
    EXPECT_TRUE(stageChild(ui, "daily-wheel-reaction-tail")->isVisible());
    EXPECT_TRUE(stageChild(ui, "daily-wheel-heroine-5"));
    EXPECT_TRUE(stageChild(ui, "dailyWheelReactionAll")->isVisible());
    EXPECT_DOUBLE_EQ(action->scale(), 1);
    QMetaObject::invokeMethod(action, "clicked");
    EXPECT_EQ(ui.root->property("actions").toInt(), 1);
    auto* state = scene->property("sceneState").value<DailyWheelSceneState*>();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->reactionTimerRunning());
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(ui.root->property("dismissed").toInt(), 1);
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-scene-reaction"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The stage shows the grab hand only while a drag would turn the orbit:
// two cards or more and browsing allowed (not during a spin).
TEST(DailyWheelSceneView, GrabHandOnlyWhileTheOrbitCanBeTurned) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    const QVariantList oneCard{QVariantMap{{QStringLiteral("title"), QStringLiteral("+50 XP")}, {QStringLiteral("type"), QStringLiteral("xp")}}};
    const struct {
        const char* name;
        const char* property;  // none: as built
        QVariant value;
        Qt::CursorShape cursor;
    } cases[] = {
        {"idle", nullptr, {}, Qt::OpenHandCursor},
        {"spinning", "spinning", true, Qt::ArrowCursor},
        {"one card", "cards", oneCard, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* scene = stageChild(ui, "scene");
        ASSERT_TRUE(scene);
        if (c.property) QQmlProperty::write(scene, QString::fromLatin1(c.property), c.value);
        // The shape of the hover region, not of the drag: a pointer handler
        // shows its shape only while active, a drag handler only mid-drag.
        QObject* grab = ui.root->findChild<QObject*>(QStringLiteral("daily-wheel-stage-grab"));
        ASSERT_TRUE(grab);
        EXPECT_EQ(grab->property("enabled").toBool(), c.cursor == Qt::OpenHandCursor);
        // The pointer moving over the stage, before any press.
        const QPoint over = scene->mapToScene(QPointF(scene->width() / 2, scene->height() / 3)).toPoint();
        QTest::mouseMove(&ui.window, over - QPoint(12, 0));
        QTest::mouseMove(&ui.window, over);
        EXPECT_TRUE(test::spinUntil([&] { return ui.window.cursor().shape() == c.cursor; }))
            << int(ui.window.cursor().shape());
        if (!c.property) {
            // A spin starting under a resting pointer: the next move shows the arrow.
            QQmlProperty::write(scene, QStringLiteral("spinning"), true);
            QTest::mouseMove(&ui.window, over + QPoint(4, 0));
            EXPECT_TRUE(test::spinUntil([&] { return ui.window.cursor().shape() == Qt::ArrowCursor; }))
                << int(ui.window.cursor().shape());
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

// The selected prize's picture moves only while the wheel's animations are
// on and the platform does not ask for reduced motion.
TEST(DailyWheelSceneView, PrizePicturesMoveOnlyWhileTheWheelAllowsMotion) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    const struct {
        const char* name;
        bool animationsEnabled;
        bool platformAnimations;
        bool moves;
    } cases[] = {
        {"animations on", true, true, true},
        {"the wheel's switch off", false, true, false},
        {"the platform asks for less", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MotionPolicy::instance().setDesktopAnimationsForTesting(c.platformAnimations);
        const auto restore = qScopeGuard([] { MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt); });
        test::UiTestWindow ui(QSize(1100, 650),
                              sceneView(1100, 650, c.animationsEnabled ? QByteArray() : "        animationsEnabled: false\n"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* front = stageChild(ui, "daily-wheel-featured-prize");
        ASSERT_TRUE(front);
        QQuickItem* picture = nullptr;
        std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (picture) return;
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"DailyWheelPrizePicture")) {
                picture = item;
                return;
            }
            for (QQuickItem* child : item->childItems()) look(child);
        };
        look(front);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(stageChild(ui, "scene")->property("motionAllowed").toBool()) << "the stage itself ticks";
        EXPECT_EQ(picture->property("animate").toBool(), c.moves);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

TEST(DailyWheelSceneView, EachFormBuildsADockOfItsOwnAndTextScalesUpToTwice) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650, "        systemTextScale: 3\n"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QPointer<QQuickItem> desktopDock = stageChild(ui, "daily-wheel-desktop-control-dock");
    ASSERT_TRUE(desktopDock);
    QQuickItem* scene = stageChild(ui, "scene");
    EXPECT_DOUBLE_EQ(scene->property("textScale").toDouble(), 2);
    EXPECT_EQ(stageChild(ui, "daily-wheel-action-label")->property("font").value<QFont>().pixelSize(), 36);

    // A phone width: the desktop dock goes and a new one is built.
    scene->setWidth(390);
    scene->setHeight(640);
    ASSERT_TRUE(test::spinUntil([&] { return stageChild(ui, "daily-wheel-mobile-control-dock") != nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(desktopDock);
    EXPECT_FALSE(stageChild(ui, "daily-wheel-desktop-control-dock"));
    scene->setProperty("systemTextScale", 1.25);
    EXPECT_DOUBLE_EQ(scene->property("textScale").toDouble(), 1.25);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The action pane's row: the switch, the spin button taking all that is
// left, the 44 px selector ending at the row's end (6 px inside the pane, as
// the switch starts 6 px in); on desktops and phones.
TEST(DailyWheelSceneView, SpinButtonTakesTheRestOfTheActionRow) {
    test::useSoftwareRendering();
    const struct {
        const char* name;
        QSize size;
        double switchWidth;
    } cases[] = {{"desktop", QSize(1100, 650), 60}, {"phone", QSize(390, 640), 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(c.size, sceneView(c.size.width(), c.size.height()));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* row = stageChild(ui, "daily-wheel-action-pane");
        QQuickItem* action = stageChild(ui, "daily-wheel-action");
        QQuickItem* selector = stageChild(ui, "daily-wheel-multiplier-surface");
        ASSERT_TRUE(row && action && selector);
        const auto inRow = [&](QQuickItem* item) {
            return item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height()));
        };
        EXPECT_DOUBLE_EQ(selector->width(), 44);
        EXPECT_NEAR(inRow(selector).right(), row->width(), 0.01) << "no strip left after the selector";
        EXPECT_NEAR(action->width(), row->width() - c.switchWidth - 44 - 8, 0.01);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The dock's glows follow their controls' state: the spin button glows while
// it can act, the switch while animations are on, the step buttons while
// they can turn the orbit.
TEST(DailyWheelSceneView, DockGlowsFollowTheirState) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    const struct {
        const char* name;
        const char* property;  // none: as built
        QVariant value;
        bool action;
        bool toggle;
        bool step;
    } cases[] = {
        {"idle", nullptr, {}, true, true, true},
        {"cannot spin", "canSpin", false, false, true, true},
        {"animations off", "animationsEnabled", false, true, false, true},
        {"spinning", "spinning", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650, "        animationsEnabled: true\n"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* scene = stageChild(ui, "scene");
        if (c.property) QQmlProperty::write(scene, QString::fromLatin1(c.property), c.value);
        const auto glowing = [&](const char* key) {
            QQuickItem* glow = stageChild(ui, key);
            return glow && glow->isVisible();
        };
        EXPECT_EQ(glowing("daily-wheel-action-glow"), c.action);
        EXPECT_EQ(glowing("daily-wheel-animation-glow"), c.toggle);
        EXPECT_EQ(glowing("daily-wheel-step-glow"), c.step);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

TEST(DailyWheelSceneView, SwitchAndCountMenu) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1000, 700), sceneView(1000, 700, R"(
        animationsEnabled: true
        property var switched: []
        setAnimationsAction: function(on) { switched.push(on); }
)"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* scene = stageChild(ui, "scene");
    auto* state = scene->property("sceneState").value<DailyWheelSceneState*>();
    QQuickItem* label = stageChild(ui, "daily-wheel-animation-label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), QString::fromUtf8("ВКЛ"));
    QQuickItem* toggle = label->parentItem()->parentItem()->parentItem();
    QMetaObject::invokeMethod(toggle, "clicked");
    EXPECT_EQ(scene->property("switched").toList(), QVariantList{false});
    state->setSystemReducedForTesting(true);
    EXPECT_EQ(label->property("text").toString(), QString::fromUtf8("ВЫКЛ"));
    EXPECT_EQ(toggle->property("accessibleLabel").toString(), QString::fromUtf8("Анимация отключена системой"));
    QMetaObject::invokeMethod(toggle, "clicked");
    EXPECT_EQ(scene->property("switched").toList().size(), 1) << "the system's setting ignores taps";

    QQuickItem* pane = stageChild(ui, "daily-wheel-mobile-action-pane");
    EXPECT_EQ(pane->property("choices").toList(), (QVariantList{1, 2, 5}));
    EXPECT_TRUE(pane->property("countMenuEnabled").toBool());
    QQmlProperty::write(scene, QStringLiteral("offeredCounts"), QVariantList{0, 1});
    EXPECT_FALSE(pane->property("countMenuEnabled").toBool()) << "one choice";
    EXPECT_EQ(stageChild(ui, "daily-wheel-multiplier-label")->property("text").toString(), QString::fromUtf8("×1"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The dock's spin button and count selector take the keys as the pointer
// does (a faint tint while focused), the count menu keeps the stage's dark
// look in both themes, and a switch the system holds reads as disabled.
TEST(DailyWheelSceneView, DockControlsTakeTheKeysAndTheCountMenuStaysDark) {
    test::useSoftwareRendering();
    const bool wasDark = AppThemeController::instance().storedDark();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        test::UiTestWindow ui(QSize(1000, 700), sceneView(1000, 700));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* scene = stageChild(ui, "scene");

        QQuickItem* action = stageChild(ui, "daily-wheel-action");
        QQuickItem* surface = stageChild(ui, "daily-wheel-spin-surface");
        ASSERT_TRUE(action && surface);
        EXPECT_TRUE(action->activeFocusOnTab());
        const QColor rest = surface->property("color").value<QColor>();
        action->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(action->hasActiveFocus());
        EXPECT_NE(surface->property("color").value<QColor>(), rest) << "a focus tint";
        QTest::keyClick(&ui.window, Qt::Key_Return);
        EXPECT_EQ(ui.root->property("actions").toInt(), 1) << "one press, one spin";

        QQuickItem* selector = stageChild(ui, "daily-wheel-multiplier-surface");
        ASSERT_TRUE(selector);
        EXPECT_TRUE(selector->activeFocusOnTab());
        QObject* menu = nullptr;
        for (QObject* child : selector->findChildren<QObject*>())
            if (child->inherits("QQuickPopup")) menu = child;
        ASSERT_TRUE(menu);
        selector->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Space);
        ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); })) << "Space opens the menu";
        auto* ground = menu->property("background").value<QQuickItem*>();
        ASSERT_TRUE(ground);
        const QColor groundColor = ground->property("color").value<QColor>();
        EXPECT_TRUE(groundColor.isValid() && groundColor.lightnessF() < 0.25) << "dark over the dark stage";
        QQuickItem* item = test::findItem(menu->property("contentItem").value<QQuickItem*>(),
                                          QStringLiteral("daily-wheel-multiplier-item-2"));
        ASSERT_TRUE(item);
        auto* text = item->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(text);
        EXPECT_GT(text->property("color").value<QColor>().lightnessF(), 0.8) << "light ink on it";
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(test::spinUntil([&] { return !menu->property("visible").toBool(); }));

        // Held by the system: announced disabled, and the keys leave the spin
        // button alone once it cannot act.
        auto* state = scene->property("sceneState").value<DailyWheelSceneState*>();
        QQuickItem* toggle = stageChild(ui, "daily-wheel-animation-toggle");
        ASSERT_TRUE(toggle);
        EXPECT_TRUE(toggle->isEnabled());
        state->setSystemReducedForTesting(true);
        EXPECT_FALSE(toggle->isEnabled());
        state->setSystemReducedForTesting(false);
        QQmlProperty::write(scene, QStringLiteral("canSpin"), false);
        EXPECT_FALSE(action->activeFocusOnTab());
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    AppThemeController::instance().setDark(wasDark);
}

TEST(DailyWheelSceneView, PhoneStageWithTheRecentDockOnTop) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(390, 640), sceneView(390, 640, R"(
        recentWins: [{ id: 5, userId: 2, userName: "Mika", prize: { title: "+50 XP", rarity: "rare" } }]
)"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_TRUE(stageChild(ui, "daily-wheel-mobile-control-dock"));
    EXPECT_FALSE(stageChild(ui, "daily-wheel-desktop-control-dock"));
    QQuickItem* recent = stageChild(ui, "daily-wheel-mobile-elevated-recent-dock");
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_NEAR(recent->width(), 362, 0.01);
    EXPECT_NEAR(recent->y(), 14, 0.01);
    EXPECT_FALSE(stageChild(ui, "daily-wheel-dock-divider")->isVisible()) << "the dock gets no recent wins";
    EXPECT_TRUE(stageChild(ui, "daily-wheel-recent-win-5"));
    EXPECT_TRUE(stageChild(ui, "daily-wheel-scene-recent-content-5")) << "the content's key";
    // The pane fills the 78 px box on its own rounded surface.
    QQuickItem* pane = stageChild(ui, "daily-wheel-mobile-recent-pane");
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->mapRectToItem(recent, QRectF(0, 0, pane->width(), pane->height())), QRectF(0, 0, 362, 78));
    EXPECT_DOUBLE_EQ(pane->property("radius").toDouble(), 15);
    EXPECT_GT(pane->property("color").value<QColor>().alpha(), 0);
    QQuickItem* dock = stageChild(ui, "daily-wheel-action-dock");
    EXPECT_NEAR(dock->y() + dock->height(), 640 - 14, 0.01);
    // No step buttons on a narrow stage.
    int steps = 0;
    for (QQuickItem* item : stageChild(ui, "scene")->findChildren<QQuickItem*>())
        if (item->property("icon").toString().startsWith(QLatin1String("chevron_")) && item->isVisible()) ++steps;
    EXPECT_EQ(steps, 0);
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-scene-phone"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The orbit: seven cards round the heroine, the centred one in front with a
// white rim; Enter spins, and the reaction panel shows the heroine and count.
TEST(DailyWheelSceneView, OrbitAndReactionPanel) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* orbit = stageChild(ui, "daily-wheel-orbit");
    ASSERT_TRUE(orbit);
    QList<QQuickItem*> orbitSlots;
    for (QQuickItem* item : orbit->childItems())
        if (item->objectName().startsWith(QLatin1String("orbit-"))) orbitSlots.append(item);
    EXPECT_EQ(orbitSlots.size(), 7);
    EXPECT_TRUE(stageChild(ui, "daily-wheel-heroine-stage"));
    QQuickItem* front = stageChild(ui, "daily-wheel-featured-prize");
    ASSERT_TRUE(front);
    ASSERT_TRUE(test::spinUntil([&] { return front->isVisible() && front->width() > 0; }));
    // The front card's rim: white, 2 px, at the middle of its top edge.
    const QPointF rim = front->mapToScene(QPointF(front->width() / 2, 0.6));
    const QImage shot = ui.window.grabWindow();
    const QColor edge = shot.pixelColor(shot.width() * rim.x() / 1100, shot.height() * rim.y() / 650);
    EXPECT_GT(edge.lightness(), 200) << edge.name().toStdString();
    EXPECT_TRUE(test::findItem(front, QStringLiteral("daily-wheel-orbit-card-fill"))) << "a diagonal fill";
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-orbit"));

    // Enter on the focused stage spins; the panel names the heroine.
    stageChild(ui, "dailyWheelGameScene")->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(ui.root->property("actions").toInt(), 1);
    const QVariantMap xp{{QStringLiteral("title"), QStringLiteral("+50 XP")}, {QStringLiteral("rarity"), QStringLiteral("rare")},
                         {QStringLiteral("type"), QStringLiteral("xp")}, {QStringLiteral("value"), 50}};
    QQmlProperty::write(stageChild(ui, "scene"), QStringLiteral("reaction"),
                        QVariantMap{{QStringLiteral("id"), QStringLiteral("r-1")}, {QStringLiteral("count"), 1},
                                    {QStringLiteral("celebrates"), true},
                                    {QStringLiteral("text"), QString::fromUtf8("Отличный приз!")},
                                    {QStringLiteral("wins"), QVariantList{xp}}, {QStringLiteral("featured"), xp}});
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (panel = stageChild(ui, "daily-wheel-heroine-dialog")) && panel->isVisible(); }));
    EXPECT_EQ(stageChild(ui, "daily-wheel-reaction-heroine")->property("text").toString(), QString::fromUtf8("АИРИ"));
    EXPECT_EQ(stageChild(ui, "daily-wheel-reaction-count")->property("text").toString(), QString::fromUtf8("×1"));
    EXPECT_TRUE(stageChild(ui, "daily-wheel-reaction-r-1"));
    EXPECT_TRUE(stageChild(ui, "daily-wheel-reaction-progress-r-1-0"));
    EXPECT_TRUE(stageChild(ui, "daily-wheel-reaction-close")->isVisible());
    EXPECT_FALSE(stageChild(ui, "dailyWheelReactionAll")->isVisible()) << "one win, no chip";
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-reaction-panel"));
    // Enter while the reaction is shown does nothing; Escape dismisses it.
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(ui.root->property("actions").toInt(), 1);
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    EXPECT_EQ(ui.root->property("dismissed").toInt(), 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A new reaction cross-fades with the one before: both bubbles stand while
// the old one leaves; under reduced motion the new one stands at once. Each
// bubble lies on a blur of the hall behind it.
TEST(DailyWheelSceneView, ANewReactionCrossFadesWithTheOneBefore) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650, R"(
        reaction: ({ id: "r-1", count: 1, celebrates: true, text: "Первый", wins: [], featured: { type: "xp" } })
)"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* scene = stageChild(ui, "scene");
    auto reaction = [](const char* id, const char* text) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("count"), 1},
                           {QStringLiteral("celebrates"), false}, {QStringLiteral("text"), QString::fromUtf8(text)},
                           {QStringLiteral("wins"), QVariantList{}},
                           {QStringLiteral("featured"), QVariantMap{{QStringLiteral("type"), QStringLiteral("xp")}}}};
    };
    QQuickItem* first = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (first = stageChild(ui, "daily-wheel-reaction-r-1")) && first->isVisible(); }));
    EXPECT_DOUBLE_EQ(first->opacity(), 1.0) << "the first reaction stands at once";
    QQuickItem* blur = test::findItem(first, QStringLiteral("daily-wheel-reaction-backdrop-blur"));
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->isVisible());

    struct Case {
        bool reduced;
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{false, "r-1", "r-2"}, Case{true, "r-2", "r-3"}}) {
        SCOPED_TRACE(c.to);
        QQmlProperty::write(scene, QStringLiteral("animationsEnabled"), !c.reduced);
        QQmlProperty::write(scene, QStringLiteral("reaction"), reaction(c.to, "Следующий"));
        QQuickItem* incoming = stageChild(ui, QByteArray("daily-wheel-reaction-") + c.to);
        ASSERT_TRUE(incoming);
        EXPECT_EQ(stageChild(ui, "daily-wheel-reaction-text")->property("text").toString(), QString::fromUtf8("Следующий"));
        QQuickItem* outgoing = stageChild(ui, QByteArray("daily-wheel-reaction-") + c.from);
        if (c.reduced) {
            EXPECT_FALSE(outgoing) << "no fade under reduced motion";
            EXPECT_DOUBLE_EQ(incoming->opacity(), 1.0);
            continue;
        }
        ASSERT_TRUE(outgoing) << "the old bubble leaves while the new one enters";
        EXPECT_TRUE(outgoing->isVisible());
        EXPECT_LT(incoming->opacity(), 1.0) << "the new one fades in";
        ASSERT_TRUE(test::spinUntil([&] { return !stageChild(ui, QByteArray("daily-wheel-reaction-") + c.from); }));
        EXPECT_DOUBLE_EQ(incoming->opacity(), 1.0);
        EXPECT_NEAR(incoming->y(), 0, 1e-9);
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The all-wins dialog of a multi-spin: the chip opens it sized to its wins.
TEST(DailyWheelSceneView, AllWinsDialogFromTheChip) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 800), sceneView(1100, 800, R"(
        reaction: ({ id: "r-5", count: 5, celebrates: false, text: "Пять призов!",
                     wins: [{ title: "+10 XP", rarity: "common", type: "xp", chancePercent: 12.34 },
                            { title: "+50 XP", rarity: "rare", type: "xp", baseChancePercent: 2.5, levelLuckBonusPercent: 1 },
                            { title: "Рамка", rarity: "epic", type: "profile_frame", subtitle: "Шанс 3,5 %" },
                            { title: "+1", rarity: "rare", type: "bonus_spins" },
                            { title: "Фон", rarity: " Legendary ", type: "profile_background", stars: 3 }],
                     featured: { title: "Рамка", rarity: "epic", type: "profile_frame" } })
)"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (chip = stageChild(ui, "dailyWheelReactionAll")) && chip->isVisible(); }));
    EXPECT_EQ(stageChild(ui, "daily-wheel-reaction-all-label")->property("text").toString(), QString::fromUtf8("ВСЕ · 5"));
    ASSERT_TRUE(stageChild(ui, "daily-wheel-reaction-all"));
    EXPECT_EQ(stageChild(ui, "daily-wheel-reaction-all")->parentItem(), chip) << "the chip's layout key";
    QMetaObject::invokeMethod(chip, "clicked");
    QQuickItem* list = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (list = stageChild(ui, "daily-wheel-all-prizes-list")) && list->isVisible(); }));
    QQuickItem* dialog = stageChild(ui, "daily-wheel-all-prizes-dialog");
    QQuickItem* barrier = stageChild(ui, "daily-wheel-all-wins-dialog-barrier");
    ASSERT_TRUE(barrier);
    EXPECT_NEAR(barrier->property("color").value<QColor>().alphaF(), 0.64, 0.005);
    EXPECT_EQ(barrier->property("color").value<QColor>().rgb() & 0xFFFFFF, 0u) << "black";
    EXPECT_EQ(QQmlProperty(barrier, QStringLiteral("Accessible.name"), qmlContext(barrier)).read().toString(),
              QString::fromUtf8("Закрыть"));
    EXPECT_NEAR(dialog->width(), 640, 0.5);
    EXPECT_NEAR(dialog->height(), 528, 0.5);
    // The stage shows blurred behind the dialog.
    QQuickItem* blur = test::findItem(dialog, QStringLiteral("daily-wheel-all-prizes-blur"));
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->isVisible());
    EXPECT_EQ(qvariant_cast<QQuickItem*>(blur->property("source")), ui.root.get());
    ASSERT_TRUE(test::spinUntil([&] { return stageChild(ui, "daily-wheel-all-prize-4") != nullptr; }));
    QStringList chances;
    for (int i = 0; i < 5; ++i) {
        QQuickItem* row = stageChild(ui, QStringLiteral("daily-wheel-all-prize-%1").arg(i).toLatin1());
        ASSERT_TRUE(row) << i;
        chances << test::findItem(row, QStringLiteral("daily-wheel-chance-text"))->property("text").toString();
    }
    EXPECT_EQ(chances, (QStringList{QStringLiteral("12,3%"), QStringLiteral("3,5%"), QStringLiteral("3,5%"),
                                    QString::fromUtf8("—"), QString::fromUtf8("—")}));
    // Each row's picture comes from the stage: the selected look, moving
    // while motion is allowed.
    QQuickItem* picture = test::findItem(stageChild(ui, "daily-wheel-all-prize-2"), QStringLiteral("daily-wheel-prize-picture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->property("selected").toBool());
    EXPECT_EQ(picture->property("animate").toBool(), stageChild(ui, "scene")->property("pictureMotion").toBool());
    EXPECT_EQ(test::findItem(stageChild(ui, "daily-wheel-all-prize-4"), QStringLiteral("daily-wheel-all-prize-rarity"))
                  ->property("text").toString(),
              QString::fromUtf8("ЛЕГЕНДАРНЫЙ"));
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-all-wins"));
    QQuickItem* scene = stageChild(ui, "scene");
    auto* state = scene->property("sceneState").value<DailyWheelSceneState*>();
    EXPECT_TRUE(state->showAllOpen());
    QMetaObject::invokeMethod(stageChild(ui, "daily-wheel-all-prizes-close"), "clicked");
    ASSERT_TRUE(test::spinUntil([&] { return !state->showAllOpen(); }));
    EXPECT_EQ(state->reactionEpoch(), 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A tap on the all-wins dialog's barrier closes the dialog only: the reaction
// beneath stays with its countdown restarted.
TEST(DailyWheelSceneView, ATapOutsideTheAllWinsDialogClosesOnlyTheDialog) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 800), sceneView(1100, 800, R"(
        reaction: ({ id: "r-2", count: 2, celebrates: false, text: "Два приза",
                     wins: [{ title: "+10 XP", rarity: "common", type: "xp" }, { title: "+50 XP", rarity: "rare", type: "xp" }],
                     featured: { title: "+50 XP", rarity: "rare", type: "xp" } })
)"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (chip = stageChild(ui, "dailyWheelReactionAll")) && chip->isVisible(); }));
    auto* state = stageChild(ui, "scene")->property("sceneState").value<DailyWheelSceneState*>();
    QMetaObject::invokeMethod(chip, "clicked");
    ASSERT_TRUE(test::spinUntil([&] { return state->showAllOpen(); }));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (list = stageChild(ui, "daily-wheel-all-prizes-list")) && list->isVisible(); }));
    const QPoint outside(60, 60);
    QTest::mouseClick(&ui.window, Qt::LeftButton, {}, outside);
    ASSERT_TRUE(test::spinUntil([&] { return !state->showAllOpen(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(ui.root->property("dismissed").toInt(), 0);
    EXPECT_EQ(state->reactionEpoch(), 1);
    EXPECT_TRUE(stageChild(ui, "daily-wheel-heroine-dialog")->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The page holds a stage per layout, the other one hidden, both on the one
// reaction: the hidden stage's reaction life never dismisses it, so the
// all-wins view opened from the shown stage keeps its wins while it is open,
// and the shown stage dismisses it once the view has closed.
TEST(DailyWheelSceneView, AHiddenStageNeverDismissesTheReactionOfTheShownOne) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 800), R"(import QtQuick
import Quorvinel.Games.Wheel
Item {
    id: root
    anchors.fill: parent
    property int dismissed: 0
    property var reaction: ({ id: "r-2", count: 2, celebrates: false, text: "Два",
                              wins: [{ title: "+10 XP", rarity: "common", type: "xp" },
                                     { title: "Рамка", rarity: "epic", type: "profile_frame" }],
                              featured: { title: "Рамка", rarity: "epic", type: "profile_frame" } })
    component Stage: DailyWheelScene {
        width: 1100
        height: 800
        cards: [{ title: "+50 XP", rarity: "rare", type: "xp" }, { title: "+10 XP", rarity: "common", type: "xp" }]
        canSpin: true
        actionSemanticsLabel: "Крутить"
        spinAction: function() {}
        reaction: root.reaction
        dismissReactionAction: function() { root.dismissed += 1; root.reaction = null; }
    }
    Item {
        visible: false
        Stage { objectName: "hidden-scene" }
    }
    Stage { objectName: "scene" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* scene = stageChild(ui, "scene");
    ASSERT_TRUE(scene);
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (chip = test::findItem(scene, QStringLiteral("dailyWheelReactionAll"))) && chip->isVisible(); }));
    QMetaObject::invokeMethod(chip, "clicked");
    auto* state = scene->property("sceneState").value<DailyWheelSceneState*>();
    ASSERT_TRUE(test::spinUntil([&] { return state->showAllOpen(); }));
    clock.advance(std::chrono::seconds(12));
    EXPECT_EQ(ui.root->property("dismissed").toInt(), 0) << "dismissed under the open view";
    QQuickItem* page = test::findItem(scene, QStringLiteral("daily-wheel-all-prizes-dialog"));
    if (!page) page = stageChild(ui, "daily-wheel-all-prizes-dialog");
    ASSERT_TRUE(page);
    EXPECT_TRUE(state->showAllOpen());
    EXPECT_EQ(page->property("wins").toList().size(), 2) << "the open view keeps the spin's wins";
    state->showAllClosed();
    ASSERT_TRUE(test::spinUntil([&] { return !state->showAllOpen(); }));
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(ui.root->property("dismissed").toInt(), 1) << "the shown stage's own life ends it";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The dialog's scrollbar thumb, always shown, stands out from the page's
// dark panel in both themes; the sheet has no scrollbar.
TEST(DailyWheelSceneView, AllWinsScrollbarThumbShowsOnItsDarkPanelInBothThemes) {
    test::useSoftwareRendering();
    struct Case {
        bool dark;
        bool sheetMode;
    };
    QByteArray wins;
    for (int i = 0; i < 12; ++i) wins += R"({ title: "+10 XP", rarity: "common", type: "xp" },)";
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.dark ? "dark" : "light") + (c.sheetMode ? " sheet" : " dialog"));
        AppThemeController::instance().setDark(c.dark);
        QByteArray view = R"(import QtQuick
import QtQuick.Controls
import Quorvinel.Games.Wheel
Item {
    anchors.fill: parent
    readonly property var bar: page.list.ScrollBar.vertical
    readonly property color panel: page.color
    // In the overlay, as its dialog frame and sheet place it.
    Popup {
        parent: Overlay.overlay
        visible: true
        width: 640
        height: 420
        padding: 0
        background: null
        DailyWheelAllWinsPage {
            id: page
            anchors.fill: parent
            sheetMode: SHEET
            reaction: ({ id: "r", count: 12, celebrates: true, wins: [WINS] })
        }
    }
})";
        view.replace("SHEET", c.sheetMode ? "true" : "false").replace("WINS", wins);
        test::UiTestWindow ui(QSize(640, 420), view);
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* bar = qvariant_cast<QQuickItem*>(ui.root->property("bar"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->isVisible(), !c.sheetMode);
        if (!c.sheetMode) {
            auto* thumb = qvariant_cast<QQuickItem*>(bar->property("contentItem"));
            ASSERT_TRUE(thumb);
            EXPECT_DOUBLE_EQ(thumb->opacity(), 1.0) << "always shown";
            const QColor panel = ui.root->property("panel").value<QColor>();
            const QColor ink = thumb->property("color").value<QColor>();
            // The thumb's ink laid over the panel.
            const double a = ink.alphaF();
            const QColor seen = QColor::fromRgbF(ink.redF() * a + panel.redF() * (1 - a), ink.greenF() * a + panel.greenF() * (1 - a),
                                                 ink.blueF() * a + panel.blueF() * (1 - a));
            EXPECT_GE(luminanceContrast(seen, panel), 3.0) << seen.name().toStdString() << " on " << panel.name().toStdString();
        }
        test::saveViewShot(ui.window, QStringLiteral("daily-wheel-all-wins-%1%2").arg(c.dark ? "dark" : "light", c.sheetMode ? "-sheet" : ""));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The low-resource orbit card keeps its body's prize while the orbit only
// moves it (each frame hands it a new entry map), takes a new prize when
// another comes, and holds its picture 3 px below the kind row and above the
// title.
TEST(DailyWheelSceneView, LowResourceOrbitCardKeepsItsBodyWhileItMoves) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(300, 300), R"(import QtQuick
import Quorvinel.Games.Wheel
Item {
    anchors.fill: parent
    property int prizeChanges: 0
    property alias card: card
    readonly property var prizes: ({
        xp10: { key: "xp10", title: "+10 XP", rarity: "rare", type: "xp", stars: 3 },
        frame: { key: "frame", title: "Рамка", rarity: "epic", type: "profile_frame" }
    })
    // A new map each time, as the orbit hands one on every frame.
    function place(x, name, featured) {
        const prize = JSON.parse(JSON.stringify(prizes[name]));
        card.entry = { key: "orbit-1-" + prize.key, prize: prize, featured: featured, dx: x, dy: 20, scale: 0.96 };
    }
    DailyWheelLowResourceOrbitCard {
        id: card
        Component.onCompleted: place(10, "xp10", false)
        onPrizeChanged: prizeChanges++
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* card = qvariant_cast<QQuickItem*>(ui.root->property("card"));
    ASSERT_TRUE(card);
    const int atStart = ui.root->property("prizeChanges").toInt();
    const auto setEntry = [&](double x, const char* prize, bool featured) {
        QMetaObject::invokeMethod(ui.root.get(), "place", Q_ARG(QVariant, x), Q_ARG(QVariant, QString::fromLatin1(prize)),
                                  Q_ARG(QVariant, featured));
    };
    const char* xp10 = "xp10";
    const char* frame = "frame";
    struct Step {
        double x;
        const char* prize;
        bool featured;
        int changes;
        const char* what;
    };
    for (const Step& st : {Step{40, xp10, false, 0, "moved only"}, Step{70, xp10, false, 0, "moved again"},
                           Step{70, xp10, true, 0, "featured: the rim, not the prize"},
                           Step{90, frame, true, 1, "another prize"}, Step{95, frame, true, 1, "moved with it"}}) {
        SCOPED_TRACE(st.what);
        setEntry(st.x, st.prize, st.featured);
        EXPECT_EQ(ui.root->property("prizeChanges").toInt() - atStart, st.changes);
        EXPECT_EQ(card->property("featured").toBool(), st.featured);
    }
    QQuickItem* area = test::findItem(card, QStringLiteral("daily-wheel-low-resource-orbit-picture-area"));
    QQuickItem* title = test::findItem(card, QStringLiteral("daily-wheel-low-resource-orbit-title"));
    ASSERT_TRUE(area && title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Рамка"));
    const double kindBottom = area->parentItem()->childItems().value(0)->y() + area->parentItem()->childItems().value(0)->height();
    EXPECT_NEAR(area->y() - kindBottom, 3, 1e-9);
    EXPECT_NEAR(title->y() - (area->y() + area->height()), 3, 1e-9);
    EXPECT_NEAR(title->y() + title->height(), area->parentItem()->height(), 1e-9) << "the title ends at the bottom";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST(DailyWheelSceneView, ReactionCardLayoutPlacesItsChild) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(390, 640), R"(import QtQuick
import Quorvinel.Games.Wheel
DailyWheelReactionCardLayout {
    anchors.fill: parent
    cardLeft: 12; cardWidth: 366; cardTop: 538; margin: 12; bottomLimit: 538
    Rectangle { objectName: "child"; implicitHeight: 120 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* child = stageChild(ui, "child");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->position(), QPointF(12, 418));
    EXPECT_EQ(child->size(), QSizeF(366, 120));
    child->setImplicitHeight(2000);
    EXPECT_EQ(child->height(), 526);
    EXPECT_EQ(child->y(), 12);
    // A negative margin counts as none: the card stays on the stage.
    QQmlProperty::write(ui.root.get(), QStringLiteral("margin"), -40);
    EXPECT_EQ(child->height(), 538);
    EXPECT_EQ(child->y(), 0);
}


// What a layer draws is cut at the layer's box: every shadow drawn inside
// a layer must lie within it. `expectedLayers` below 0: any number.
void expectShadowsInsideTheirLayers(QQuickItem* root, int expectedLayers) {
    QList<QQuickItem*> layered;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->isVisible() && QQmlProperty::read(item, QStringLiteral("layer.enabled")).toBool()) layered.append(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    if (expectedLayers >= 0) EXPECT_EQ(layered.size(), expectedLayers);
    for (QQuickItem* layer : layered) {
        const QRectF box = layer->mapRectToScene(QRectF(0, 0, layer->width(), layer->height()));
        for (QQuickItem* item : layer->findChildren<QQuickItem*>()) {
            if (item->objectName() != QLatin1String("softShadowImage") || !item->isVisible()) continue;
            const QRectF shadow = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (shadow.isEmpty()) continue;
            EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shadow))
                << layer->objectName().toStdString() << " " << layer->metaObject()->className() << ": shadow ("
                << shadow.x() << ", " << shadow.y() << " " << shadow.width() << " x " << shadow.height()
                << ") outside the layer (" << box.x() << ", " << box.y() << " " << box.width() << " x " << box.height() << ")";
        }
    }
}

// The front card stands in a layer of its own; the layer must not change
// its look: its accent glow and drop shadow spread past the card's box, in
// both card sizes, and no layer of the stage cuts a shadow.
TEST(DailyWheelSceneView, TheFrontCardsLayerTakesInItsGlow) {
    test::useSoftwareRendering();
    auto cardView = [](bool compact, double emphasis) {
        const double w = compact ? 108 : 146, h = compact ? 126 : 158;
        return R"(import QtQuick
import Quorvinel.Games.Wheel
Rectangle {
    anchors.fill: parent
    color: "#040817"
    DailyWheelOrbitCard {
        objectName: "card"
        compact: )" + QByteArray(compact ? "true" : "false") + R"(
        entry: ({ prize: { title: "+50 XP", rarity: "rare", type: "xp" }, selected: true, emphasis: )" +
               QByteArray::number(emphasis) + R"(, depth: 1,
                  dx: )" + QByteArray::number(200 - w / 2) + ", dy: " + QByteArray::number(200 - h / 2) +
               ", width: " + QByteArray::number(w) + ", height: " + QByteArray::number(h) + R"(,
                  scale: 1.06, rotation: 0.02, opacity: 1 })
    }
})";
    };
    for (const bool compact : {false, true}) {
        // Below the front's emphasis the card has no layer; at 1 it has.
        for (const double emphasis : {0.9, 1.0}) {
            SCOPED_TRACE(QStringLiteral("%1, emphasis %2").arg(compact ? "compact" : "wide").arg(emphasis).toStdString());
            test::UiTestWindow ui(QSize(400, 400), cardView(compact, emphasis));
            ASSERT_TRUE(ui.root);
            ASSERT_TRUE(ui.show());
            QQuickItem* card = stageChild(ui, "card");
            ASSERT_TRUE(card);
            EXPECT_EQ(test::findItem(card, QStringLiteral("daily-wheel-featured-prize")) != nullptr, emphasis >= 0.98);
            expectShadowsInsideTheirLayers(card, emphasis >= 0.98 ? 1 : 0);
            EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        }
    }
    // The whole stage, at rest and with a reaction shown.
    test::FakeClock clock;
    test::UiTestWindow ui(QSize(1100, 650), sceneView(1100, 650));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* scene = stageChild(ui, "scene");
    ASSERT_TRUE(scene);
    expectShadowsInsideTheirLayers(scene, -1);
    QQmlProperty::write(scene, QStringLiteral("reaction"),
                        QVariantMap{{QStringLiteral("id"), QStringLiteral("reaction-1")}, {QStringLiteral("count"), 5},
                                    {QStringLiteral("text"), QString::fromUtf8("Отлично!")},
                                    {QStringLiteral("wins"), QVariantList{QVariantMap{}, QVariantMap{}}}});
    QQuickItem* card = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (card = stageChild(ui, "daily-wheel-heroine-dialog")) && card->isVisible() && card->height() > 0; }));
    expectShadowsInsideTheirLayers(scene, -1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The chance line under a wide card's title: the server's percentage with
// one decimal and a point, 8 px at weight 800 in white at 58 %; none on a
// compact card and none without a percentage, whatever the subtitle says.
TEST(DailyWheelSceneView, OrbitCardChanceLine) {
    test::useSoftwareRendering();
    const struct {
        const char* name;
        bool compact;
        const char* prize;
        const char* text;  // none: no line
    } cases[] = {
        {"wide, 5 %", false, R"({ title: "+50 XP", rarity: "rare", type: "xp", chancePercent: 5 })", "ШАНС 5.0%"},
        {"no percentage, a subtitle with one", false,
         R"({ title: "+1 прокрутка", rarity: "rare", type: "bonus_spins", subtitle: "Шанс 3,5 %", chancePercent: 0 })", nullptr},
        {"compact", true, R"({ title: "+50 XP", rarity: "rare", type: "xp", chancePercent: 5 })", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray qml = R"(import QtQuick
import Quorvinel.Games.Wheel
Item {
    anchors.fill: parent
    DailyWheelOrbitCard {
        compact: )" + QByteArray(c.compact ? "true" : "false") + R"(
        entry: ({ prize: )" + QByteArray(c.prize) + R"(, selected: false, emphasis: 0, depth: 1, dx: 20, dy: 20,
                  width: )" + QByteArray(c.compact ? "108" : "146") + ", height: " + QByteArray(c.compact ? "126" : "158") +
                               R"(, scale: 1, rotation: 0, opacity: 1 })
    }
})";
        test::UiTestWindow ui(QSize(240, 240), qml);
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* line = stageChild(ui, "daily-wheel-orbit-chance");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->isVisible(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(line->property("text").toString(), QString::fromUtf8(c.text));
            const QFont font = line->property("font").value<QFont>();
            EXPECT_EQ(font.pixelSize(), 8);
            EXPECT_EQ(font.weight(), QFont::ExtraBold);
            const QColor color = line->property("color").value<QColor>();
            EXPECT_EQ(color.rgb(), QColor(Qt::white).rgb());
            EXPECT_NEAR(color.alphaF(), 0.58, 0.01);
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenWheelPainters, HeroineAuraPainter, HeroineEmbersPainter, WheelAtmospherePainter,
                               RunicArenaPainter, SpeechTailPainter, DailyWheelSweepRing)

}  // namespace
}  // namespace quorvinel
