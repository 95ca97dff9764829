// What the app's own looping and fading visuals leave running in a window
// that draws no frames (hidden to the tray, or started there): nothing, so
// the animation timer stops instead of ticking at the frame rate.

#include "quick_test_window.h"
#include "support/running_animations.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runningAnimations;
using test::spinUntil;

const QByteArray kBusyScene = R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    property bool busy: true
    AppBusyIndicator { objectName: "busy"; running: parent.busy }
}
)";

// Basic's own busy indicator fades with an animator, which waits for a frame
// to start on and so never ends in a window that draws none.
TEST(HiddenWindowAnimationsTest, ABusyIndicatorThatStopsInAHiddenWindowLeavesNothingRunning) {
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "hidden after it was shown" : "never shown");
        test::UiTestWindow ui(QSize(200, 200), kBusyScene);
        ASSERT_TRUE(ui.root);
        if (shownFirst) {
            ASSERT_TRUE(ui.show());
            ui.window.hide();
        }
        ui.root->setProperty("busy", false);
        EXPECT_TRUE(spinUntil([&] { return runningAnimations(ui.root.get()).isEmpty(); }))
            << runningAnimations(ui.root.get()).join(' ').toStdString();
        EXPECT_EQ(ui.root->findChild<QQuickItem*>("busy")->property("running"), false);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// A ring is drawn at the size its view gives it: the toolkit's padding of 6
// left a 16 px ring 4 px wide, a still dot.
TEST(HiddenWindowAnimationsTest, ABusyRingFillsTheSizeItIsGivenAndTurns) {
    for (const int side : {14, 16, 24, 48}) {
        SCOPED_TRACE(side);
        test::UiTestWindow ui(QSize(200, 200), QByteArray(R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    AppBusyIndicator { objectName: "busy"; running: true; width: )") + QByteArray::number(side) +
                                                   "; height: " + QByteArray::number(side) + " }\n}\n");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* busy = ui.root->findChild<QQuickItem*>("busy");
        ASSERT_TRUE(busy);
        auto* ring = busy->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->width(), side);
        EXPECT_EQ(ring->height(), side);
        EXPECT_TRUE(spinUntil([&] {
            int turning = 0;
            test::visitObjectsBelow(busy, [&](QObject* at) {
                if (at->objectName() == QStringLiteral("busyIndicatorTurn") && at->property("running").toBool())
                    ++turning;
            });
            return turning == 1;
        })) << "the ring does not turn";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The busy rings' turning animations below `root` that are running.
int runningTurns(QObject* root) {
    int running = 0;
    test::visitObjectsBelow(root, [&](QObject* at) {
        if (at->objectName() == QStringLiteral("busyIndicatorTurn") && at->property("running").toBool()) ++running;
    });
    return running;
}

// The busy rings' arcs made below `root`.
int arcs(QObject* root) {
    int made = 0;
    test::visitObjectsBelow(root, [&](QObject* at) {
        if (at->objectName() == QStringLiteral("busyIndicatorArc")) ++made;
    });
    return made;
}

// The busy ring turns only where it can be seen: shown, of a size to draw
// its arc in, in a window that draws; nothing else of it runs once it
// stands. Its arc is made once it first shows.
TEST(HiddenWindowAnimationsTest, ABusyIndicatorTurnsOnlyWhereItCanBeSeen) {
    const struct {
        const char* name;
        const char* indicator;
        int running;
        int arcs;
    } cases[] = {
        {"shown", "AppBusyIndicator { width: 48; height: 48 }", 1, 1},
        {"of no size", "AppBusyIndicator { width: 0; height: 0 }", 0, 1},
        {"too small for its arc", "AppBusyIndicator { width: 4; height: 4; padding: 0 }", 0, 1},
        {"not running", "AppBusyIndicator { width: 48; height: 48; running: false }", 0, 0},
        {"in a hidden item", "Item { visible: false; AppBusyIndicator { width: 48; height: 48 } }", 0, 0},
        {"in an item shown once made",
         "Item { id: later; visible: false; Component.onCompleted: later.visible = true\n"
         "AppBusyIndicator { width: 48; height: 48 } }",
         1, 1},
        {"stopped once shown",
         "AppBusyIndicator { id: once; width: 48; height: 48; Component.onCompleted: once.running = false }", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(200, 200), QByteArray("import QtQuick\nimport Quorvinel.Core.Ui\nItem {\n") +
                                                   c.indicator + "\n}\n");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        // Past the fade of one that stops: only the turn of one in view runs.
        EXPECT_TRUE(spinUntil([&] { return runningAnimations(ui.root.get()).size() == c.running; }))
            << runningAnimations(ui.root.get()).join(' ').toStdString();
        EXPECT_EQ(runningTurns(ui.root.get()), c.running);
        EXPECT_EQ(arcs(ui.root.get()), c.arcs);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
