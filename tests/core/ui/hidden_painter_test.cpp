// A painted item hidden by itself or by a parent paints nothing, whatever it
// is asked meanwhile, and paints its latest picture once when it shows.

#include "core/ui/animated_mic_icon.h"
#include "core/ui/diagonal_gradient_painter.h"
#include "core/ui/hidden_painter_check.h"
#include "core/ui/painter_support.h"
#include "core/ui/rank_painters.h"
#include "core/ui/segment_ring_painter.h"
#include "core/ui/stats_chart_painters.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <atomic>

namespace quorvinel {
namespace {

// Fills itself with its colour and counts the pictures it painted (painted
// on the render thread where the window has one).
class FillPainter : public CountedPainter {
public:
    void paint(QPainter* painter) override {
        ++paints;
        painter->fillRect(QRectF(0, 0, width(), height()), color);
    }
    void recolour(QColor next) {
        color = next;
        requestRepaint();
    }
    std::atomic<int> paints{0};
    QColor color = Qt::red;
};

struct HiddenCase {
    const char* name;
    bool hideTheParent;  // else the painter itself
    int changesWhileHidden;
};

class HiddenPainterTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenPainterTest, PaintsNothingUntilItShowsThenItsLatestPictureOnce) {
    const HiddenCase& c = GetParam();
    test::UiTestWindow ui(QSize(120, 120));
    ASSERT_TRUE(ui.root);
    QQuickItem holder(ui.root.get());
    holder.setSize(QSizeF(120, 120));
    FillPainter painter;
    painter.setParentItem(&holder);
    painter.setSize(QSizeF(120, 120));
    QQuickItem& hidden = c.hideTheParent ? holder : static_cast<QQuickItem&>(painter);
    hidden.setVisible(false);
    ASSERT_TRUE(ui.show());

    for (int i = 0; i < c.changesWhileHidden; ++i) painter.recolour(i % 2 ? Qt::red : Qt::blue);
    // A resize dirties the picture too.
    painter.setSize(QSizeF(100, 100));
    ASSERT_FALSE(ui.window.grabWindow().isNull());
    EXPECT_EQ(painter.paints, 0) << "hidden, nothing is painted";

    hidden.setVisible(true);
    const QImage shown = ui.window.grabWindow();
    EXPECT_EQ(painter.paints, 1) << "shown, the picture is painted once";
    EXPECT_EQ(shown.pixelColor(50, 50), painter.color) << "the latest colour shows";
    EXPECT_NE(shown.pixelColor(110, 110), painter.color) << "at the latest size";

    ASSERT_FALSE(ui.window.grabWindow().isNull());
    EXPECT_EQ(painter.paints, 1) << "a still picture is not painted again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenPainterTest,
                         ::testing::Values(HiddenCase{"HiddenItself", false, 0}, HiddenCase{"HiddenByItsParent", true, 0},
                                           HiddenCase{"RecolouredWhileHidden", false, 3},
                                           HiddenCase{"RecolouredUnderAHiddenParent", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The painters of their own beside the counted ones.
QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenOwnPainters, SegmentRingPainter, TrendSparklinePainter, ListStatusRingPainter,
                               ListStatusCalloutPainter, BackdropSpecklePainter, RankIcon, RankBadgeSurface,
                               RankEmblemHalo, WheelLevelBadge, DiagonalGradientPainter, AnimatedMicIcon)

}  // namespace
}  // namespace quorvinel
