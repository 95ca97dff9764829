#include "core/ui/staggered_entrance.h"

#include "quick_test_window.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <cmath>

namespace quorvinel {
namespace {

TEST(StaggeredEntranceTest, SlicesAndCurve) {
    const std::pair<int, EntranceSlice> cases[] = {
        {0, {0, 0.38}}, {1, {0.1, 0.48}}, {4, {0.4, 0.78}},  // the fourth feature
        {6, {0.6, 0.98}}, {7, {0.68, 1.0}}, {12, {0.68, 1.0}}, {-3, {0, 0.38}},
    };
    for (const auto& [index, slice] : cases) {
        const EntranceSlice got = staggeredEntranceSlice(index);
        EXPECT_NEAR(got.begin, slice.begin, 1e-9) << index;
        EXPECT_NEAR(got.end, slice.end, 1e-9) << index;
    }
    EXPECT_EQ(easeOutCubic(0), 0);
    EXPECT_EQ(easeOutCubic(1), 1);
    EXPECT_EQ(easeOutCubic(NAN), 0);
    double previous = 0;
    for (int i = 1; i <= 20; ++i) {
        const double t = i / 20.0;
        const double y = easeOutCubic(t);
        EXPECT_GE(y, previous);
        // The curve is CSS's ease-out cubic, close to 1 − (1 − t)³.
        EXPECT_NEAR(y, 1 - std::pow(1 - t, 3), 0.03) << t;
        previous = y;
    }
    EXPECT_EQ(staggeredEntranceProgress(0.4, 4), 0);
    EXPECT_EQ(staggeredEntranceProgress(0.78, 4), 1);
    EXPECT_NEAR(staggeredEntranceProgress(0.59, 4), easeOutCubic(0.5), 1e-9);
    EXPECT_EQ(staggeredEntranceProgress(1, 12), 1);
}

TEST(StaggeredEntranceTest, FadesSlidesAndTakesTapsWhereItIsDrawn) {
    test::UiTestWindow ui({300, 300}, R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property int taps: 0
    StaggeredEntrance {
        objectName: "piece"
        width: 200; height: 100
        animation: 0.05
        index: 0
        MouseArea { anchors.fill: parent; onClicked: parent.parent.parent.taps += 1 }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* piece = ui.root->findChild<QQuickItem*>("piece");
    ASSERT_TRUE(piece);
    const double p = staggeredEntranceProgress(0.05, 0);
    EXPECT_NEAR(piece->opacity(), p, 1e-6);
    const double offset = (1 - p) * 0.12 * 100;
    ASSERT_GT(offset, 5);
    EXPECT_NEAR(piece->mapToScene(QPointF(0, 0)).y(), offset, 1e-6);
    // Just below the resting place, inside the moved piece: the piece takes it.
    const QPointF at(50, 100 + offset / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, ui.window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&ui.window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, ui.window.mapToGlobal(at), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&ui.window, &release);
    EXPECT_EQ(ui.root->property("taps").toInt(), 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
