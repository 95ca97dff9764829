#include "core/motion_policy.h"
#include "core/ui/rank_painters.h"
#include "core/ui/rank_style.h"

#include "quick_test_window.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

int hueOf(const QColor& c) { return c.toHsl().hslHue(); }

TEST(RankStyleTest, TheLadderRowsAndTheColoursAboveThem) {
    struct Row {
        qint64 level;
        QRgb start, end, accent, text;
        int icon;
    } rows[] = {
        {1, 0x28364A, 0x151E2C, 0x5D7392, 0xF4F8FF, 1},  {5, 0x1F5F86, 0x113449, 0x6DD7FF, 0xF2FCFF, 5},
        {6, 0x245C58, 0x13312F, 0x5FD7C8, 0xF3FFFD, 6},  {12, 0x7A3D7F, 0x3A1838, 0xFF97E8, 0xFFF7FD, 12},
        {14, 0x956018, 0x46300C, 0xFFD36F, 0xFFFBF2, 14}, {20, 0x8B6A1B, 0x31240A, 0xFFE089, 0xFFFCF4, 20},
        {0, 0x28364A, 0x151E2C, 0x5D7392, 0xF4F8FF, 1},  {-7, 0x28364A, 0x151E2C, 0x5D7392, 0xF4F8FF, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const RankStyle style = rankStyleFor(row.level, true);
        EXPECT_EQ(style.gradientStart.rgb(), QColor(row.start).rgb());
        EXPECT_EQ(style.gradientEnd.rgb(), QColor(row.end).rgb());
        EXPECT_EQ(style.accent.rgba(), QColor(row.accent).rgba());
        EXPECT_EQ(style.textColor.rgb(), QColor(row.text).rgb());
        EXPECT_NEAR(style.glow.alphaF(), 0.20, 0.005);
        EXPECT_EQ(style.icon, row.icon);
    }
    // The 20 rows have 20 different icons, each drawable.
    QSet<QString> icons;
    for (int level = 1; level <= 20; ++level) {
        const RankStyle style = rankStyleFor(level, true);
        icons.insert(style.iconSource());
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(paintRankIcon(painter, 24, style.icon, Qt::white)) << level;
    }
    EXPECT_EQ(icons.size(), 20);

    // The icons are outlined: the trophy of row 11 and the shield of row 1
    // are open inside, their rims drawn (positions on the 24-unit grid, drawn at 48).
    struct Probe {
        int row;
        QPointF open, rim;
    } probes[] = {{11, {12, 9}, {8, 8}}, {1, {12, 12}, {12, 3}}, {2, {8, 12}, {3, 12}}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.row);
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            ASSERT_TRUE(paintRankIcon(painter, 48, probe.row, Qt::white));
        }
        EXPECT_LT(qAlpha(image.pixel((probe.open * 2).toPoint())), 40) << "open inside";
        EXPECT_GT(qAlpha(image.pixel((probe.rim * 2).toPoint())), 200) << "the rim";
        if (const QByteArray dir = qgetenv("QUORVINEL_SHOT_DIR"); !dir.isEmpty())
            image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/rank-icon-%1.png").arg(probe.row));
    }

    struct Built {
        qint64 level;
        int hue;
        int icon;
    } built[] = {{21, 220, 1}, {40, 51, 20}, {22, 249, 2}};
    for (const Built& b : built) {
        SCOPED_TRACE(b.level);
        const RankStyle style = rankStyleFor(b.level, true);
        EXPECT_NEAR(hueOf(style.gradientStart), b.hue, 1);
        EXPECT_NEAR(hueOf(style.gradientEnd), (b.hue + 18) % 360, 1);
        EXPECT_NEAR(style.accent.toHsl().hslSaturationF(), 0.78, 0.01);
        EXPECT_NEAR(style.accent.toHsl().lightnessF(), 0.68, 0.01);
        EXPECT_NEAR(style.glow.alphaF(), 0.18, 0.005);
        EXPECT_EQ(style.textColor.rgb(), QColor(0xFDFEFF).rgb());
        EXPECT_EQ(style.icon, b.icon);
    }
    EXPECT_EQ(rankStyleFor(std::numeric_limits<qint64>::max(), true).icon,
              int((std::numeric_limits<qint64>::max() - 1) % 20) + 1)
        << "a huge level does not overflow";
}

TEST(RankStyleTest, TheLightThemeSoftensAndMixesAlphaToo) {
    const struct {
        QColor in;
        double share;
        QColor out;
    } mixes[] = {
        {QColor(0, 0, 0, 0), 0.5, QColor(128, 128, 128, 128)},
        {QColor(255, 255, 255, 255), 0.9, QColor(255, 255, 255, 255)},
        {QColor(100, 50, 0, 51), 0.2, QColor(131, 91, 51, 92)},
    };
    for (const auto& m : mixes) EXPECT_EQ(mixTowardsWhite(m.in, m.share).rgba(), m.out.rgba()) << m.share;

    const RankStyle dark = rankStyleFor(12, true);
    const RankStyle light = rankStyleFor(12, false);
    EXPECT_EQ(light.gradientStart.rgba(), softenRankColor(dark.gradientStart, 0.18, 0.52, 0.74).rgba());
    EXPECT_EQ(light.gradientEnd.rgba(), softenRankColor(dark.gradientEnd, 0.24, 0.44, 0.84).rgba());
    EXPECT_EQ(light.accent.rgba(), softenRankColor(dark.accent, 0.06, 0.6, 0.42).rgba());
    EXPECT_NEAR(light.glow.alphaF(), 0.2, 0.005);
    EXPECT_NEAR(light.textColor.toHsl().hslSaturationF(), 0.26, 0.01);
    EXPECT_NEAR(light.textColor.toHsl().lightnessF(), 0.30, 0.01);
    EXPECT_NEAR(hueOf(light.textColor), hueOf(dark.accent), 1);
    EXPECT_EQ(light.icon, dark.icon);
    // The softened start is much lighter: lightness raised, then most of the way to white.
    EXPECT_GT(light.gradientStart.lightnessF(), 0.8);
    // A translucent colour is whitened in its alpha as well.
    EXPECT_EQ(softenRankColor(QColor(0, 0, 0, 0), 0, 1, 0.5).alpha(), 128);
}

QColor probe(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

void expectNear(const QColor& got, const QColor& want, int tolerance) {
    EXPECT_NEAR(got.red(), want.red(), tolerance);
    EXPECT_NEAR(got.green(), want.green(), tolerance);
    EXPECT_NEAR(got.blue(), want.blue(), tolerance);
}

TEST(RankStyleTest, PaintersDrawTheGradientTheHaloAndTheWheelBadge) {
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        const RankStyle style = rankStyleFor(12, dark);
        QImage image(300, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paintRankBadgeSurface(painter, image.size(), style.gradientStart, style.gradientEnd,
                                  QColor(Qt::transparent), 18);
        }
        // Near the two ends of the diagonal the gradient shows its two colours.
        expectNear(probe(image, 12, 12), style.gradientStart, 12);
        expectNear(probe(image, 287, 47), style.gradientEnd, 12);
        EXPECT_EQ(probe(image, 0, 0).alpha(), 0) << "the corner is rounded away";
    }

    QImage halo(100, 100, QImage::Format_ARGB32);
    for (double strength : {0.0, 1.0}) {
        halo.fill(Qt::transparent);
        QPainter painter(&halo);
        paintRankHalo(painter, halo.size(), 50, QColor(0xFF97E8), QColor(0x603664), strength, true);
        painter.end();
        if (strength == 0) EXPECT_EQ(probe(halo, 50, 50).alpha(), 0) << "no halo at strength 0";
        else EXPECT_GT(probe(halo, 50, 50).alpha(), probe(halo, 50, 95).alpha()) << "brightest in the centre";
    }
    QPainter nothing(&halo);
    paintRankHalo(nothing, {NAN, NAN}, NAN, Qt::red, Qt::red, NAN, false);  // no crash on NaN sizes

    QImage wheel(128, 128, QImage::Format_ARGB32);
    wheel.fill(Qt::transparent);
    {
        QPainter painter(&wheel);
        paintWheelLevelBadge(painter, 128, {3, 1.4, QStringLiteral("уровень"), true});
    }
    // The progress ring is full (its arc colour on the left and right) and
    // the remainder ring is empty.
    expectNear(probe(wheel, 3, 64), QColor(0x49CFFF), 40);
    expectNear(probe(wheel, 124, 64), QColor(0x49CFFF), 40);
    EXPECT_NE(probe(wheel, 12, 64).rgb() & 0xFFFFFF, QColor(0x9D62FF).rgb() & 0xFFFFFF);
    EXPECT_EQ(wheelLevelText(-2), "0");
    EXPECT_EQ(wheelLevelText(7), "7");
}

TEST(RankStyleTest, TheHaloAndItsPulse) {
    const RankHaloMeasures rest = rankHaloMeasures(0, false);
    EXPECT_DOUBLE_EQ(rest.extra, 12);
    EXPECT_DOUBLE_EQ(rest.restStrength, 0.12);
    const RankHaloMeasures top = rankHaloMeasures(1, true);
    EXPECT_DOUBLE_EQ(top.extra, 18);
    EXPECT_DOUBLE_EQ(top.restStrength, 0.30);
    EXPECT_DOUBLE_EQ(top.restScale, 1.08);
    EXPECT_DOUBLE_EQ(rankHaloMeasures(NAN, true).extra, 8);
    const auto [k, z] = rankHaloAt(top, 0.25);  // p = 1 at the crest
    EXPECT_NEAR(k, 0.30 * 1.16, 1e-9);
    EXPECT_NEAR(z, 1.08 + 0.085, 1e-9);

    struct Case {
        bool animated, compact, tickers, motion;
        double t;
        std::optional<std::chrono::milliseconds> period;
    } cases[] = {
        {true, true, true, true, 0, 2200ms},         {true, true, true, true, 1, 1550ms},
        {true, true, true, true, 0.5, 1875ms},       {true, false, true, true, 0.5, std::nullopt},
        {true, true, false, true, 0.5, std::nullopt}, {true, true, true, false, 0.5, std::nullopt},
        {false, true, true, true, 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rankEmblemPulse(c.animated, c.compact, c.tickers, c.motion, c.t), c.period)
            << c.animated << c.compact << c.tickers << c.motion << c.t;
    }
}

// The compact emblem pulses only while motion is allowed and tickers are on.
TEST(RankStyleTest, TheEmblemStopsUnderReducedMotionAndWhileTickersAreOff) {
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    test::UiTestWindow ui({200, 200}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    Item {
        objectName: "scope"
        anchors.fill: parent
        RankEmblem { objectName: "emblem"; compact: true; animated: true; tierFraction: 0.5; size: 22; iconSize: 12 }
        RankEmblem { objectName: "still"; compact: false; animated: true; tierFraction: 0.5 }
    }
})");
    ASSERT_TRUE(ui.show());
    QObject* emblem = ui.root->findChild<QObject*>("emblem");
    QObject* still = ui.root->findChild<QObject*>("still");
    ASSERT_TRUE(emblem && still);
    if (!MotionPolicy::instance().animationsEnabled()) GTEST_SKIP() << "the environment turns animations off";
    EXPECT_EQ(emblem->property("pulsePeriod").toInt(), 1875);
    EXPECT_TRUE(emblem->property("pulsing").toBool());
    EXPECT_FALSE(still->property("pulsing").toBool()) << "the profile emblem never pulses";

    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    EXPECT_FALSE(emblem->property("pulsing").toBool());
    MotionPolicy::instance().setDesktopAnimationsForTesting(true);
    EXPECT_TRUE(emblem->property("pulsing").toBool()) << "it starts again when motion is allowed";

    ui.root->findChild<QQuickItem*>("scope")->setVisible(false);
    EXPECT_FALSE(emblem->property("pulsing").toBool()) << "tickers are off while hidden";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
}

}  // namespace
}  // namespace quorvinel
