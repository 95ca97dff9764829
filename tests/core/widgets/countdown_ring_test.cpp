// The countdown ring's geometry and drawing (pixel probes on a QImage) and
// its emptying on the fake clock.

#include "core/ui/hidden_painter_check.h"
#include "core/widgets/countdown_ring.h"
#include "support/fake_clock.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

TEST(CountdownRingGeometryTest, StrokeDiscAndDigits) {
    struct Row {
        double size;
        bool compact;
        double digits;
        double stroke, disc, digitSize;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {96, false, 0, 6, 66, 36},
        {80, true, 0, 5, 55, 28},
        {20, true, 0, 5, 0, 28},  // the disc never goes below 0
        {nan, false, 0, 6, 0, 36},
        {-4, false, 0, 6, 0, 36},
        {120, false, 44, 6, 90, 44},  // the TV ring's own digits
    };
    for (const Row& row : rows) {
        const CountdownRingGeometry g = countdownRingGeometry(row.size, row.compact, row.digits);
        EXPECT_EQ(g.stroke, row.stroke) << row.size;
        EXPECT_EQ(g.discDiameter, row.disc) << row.size;
        EXPECT_EQ(g.digitSize, row.digitSize) << row.size;
    }
    EXPECT_EQ(countdownRingValue(0ms, 5000ms), 1.0);
    EXPECT_EQ(countdownRingValue(2500ms, 5000ms), 0.5);
    EXPECT_EQ(countdownRingValue(9000ms, 5000ms), 0.0);
    EXPECT_EQ(countdownRingValue(10ms, 0ms), 0.0);
}

// The ring drawn over black at 0, 2.5 and 5 s: where the arc is blue.
TEST(CountdownRingPaintTest, TheArcEmptiesClockwiseFromTwelve) {
    const QColor blue(0x4A, 0x90, 0xFF);
    const auto render = [&](double value) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintCountdownRing(painter, 100, value, 3, false, blue);
        return image;
    };
    const auto isArc = [&](const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() > 200 && c.red() < 120;
    };
    // Points on the ring: right (3 o'clock), bottom, left (9 o'clock).
    const QPoint right(97, 50), bottom(50, 97), left(3, 50);
    const QImage full = render(1.0), half = render(0.5), empty = render(0.0);
    EXPECT_TRUE(isArc(full, right.x(), right.y()));
    EXPECT_TRUE(isArc(full, left.x(), left.y()));
    EXPECT_TRUE(isArc(half, right.x(), right.y())) << "the first half stays";
    EXPECT_FALSE(isArc(half, left.x(), left.y())) << "the second half is gone";
    EXPECT_FALSE(isArc(empty, right.x(), right.y()));
    EXPECT_FALSE(isArc(empty, bottom.x(), bottom.y()));
    // The track shows faintly where the arc is gone; the disc's middle holds the digit.
    const QColor track = empty.pixelColor(left);
    EXPECT_GT(track.red(), 15);
    EXPECT_LT(track.red(), 60);
}

TEST(CountdownRingItemTest, EmptiesInFiveSecondsAndANewCountdownStartsFull) {
    test::FakeClock clock;
    CountdownRing ring;
    ring.setStartedAtMs(1000);
    EXPECT_DOUBLE_EQ(ring.value(), 1.0);
    clock.advance(2500ms);
    EXPECT_DOUBLE_EQ(ring.value(), 0.5);
    ring.setSecondsLeft(3);
    EXPECT_DOUBLE_EQ(ring.value(), 0.5) << "the number alone changes";
    clock.advance(4000ms);
    EXPECT_DOUBLE_EQ(ring.value(), 0.0) << "stops empty";
    ring.setStartedAtMs(9000);
    EXPECT_DOUBLE_EQ(ring.value(), 1.0);
}

// The ring as its view makes it: full, with no frame timer before it is set
// up (the ring shows 1 minus the elapsed share of its countdown).
TEST(CoreWidgetsScreenStateConstruction, Widgets) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Countdown ring", [](test::ScreenStateProbe&) -> QObject* { return new CountdownRing; },
         {{"value", 1.0}, {"durationMs", 5000}}},
    });
}

QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenCountdownRing, CountdownRing)

}  // namespace
}  // namespace quorvinel
