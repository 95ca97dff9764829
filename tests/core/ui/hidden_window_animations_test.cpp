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

}  // namespace
}  // namespace quorvinel
