// The shared test click: it waits for the point where the item stands still and
// shows, also when frames come faster than the animations move.

#include "quick_test_window.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <QAnimationDriver>

namespace quorvinel {
namespace {

// The animation clock ticking 16 ms once every second frame the window draws:
// frames come faster than the clock ticks, as offscreen they do.
class ClockEverySecondFrame : public QAnimationDriver {
public:
    explicit ClockEverySecondFrame(QQuickWindow& window) {
        connect(&window, &QQuickWindow::frameSwapped, this, [this] {
            if (++frames_ % 2 == 0) {
                elapsed_ += 16;
                advance();
            }
        }, Qt::QueuedConnection);
        install();
    }
    ~ClockEverySecondFrame() override { uninstall(); }
    qint64 elapsed() const override { return elapsed_; }

private:
    int frames_ = 0;
    qint64 elapsed_ = 0;
};

// A rail at the window's right edge, its body clipped 16 inside it: closed
// 120 wide, the button's middle lies in the window but outside the body.
constexpr const char* railView = R"(
import QtQuick
Item {
    id: root
    anchors.fill: parent
    property bool open: false
    property bool animated: true
    Item {
        anchors.right: parent.right
        height: parent.height
        width: root.open ? 300 : 120
        clip: true
        Behavior on width {
            enabled: root.animated
            NumberAnimation { objectName: "slide"; duration: 320; easing.type: Easing.OutCubic }
        }
        Item {
            anchors.fill: parent
            anchors.margins: 16
            clip: true
            Rectangle { objectName: "button"; width: 200; height: 40; y: 80 }
        }
    }
})";

TEST(MouseClicksTest, AClickWaitsForTheButtonOfARailThatOpens) {
    test::useSoftwareRendering();
    struct Case {
        const char* name;
        bool animated;
        // Frames drawn before the rail opens.
        int framesClosed;
    };
    const Case cases[] = {
        // 20 ticks of the slide, one every second frame: the button stands
        // still over every other frame until the slide ends.
        {"sliding open", true, 0},
        // Closed, the button stands still with its middle clipped away.
        {"opened at once after a few frames", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(400, 200), railView);
        ASSERT_TRUE(ui.root);
        ui.root->setProperty("animated", c.animated);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(test::nextFrame(ui.window));
        ClockEverySecondFrame clock(ui.window);
        int frames = 0;
        QObject::connect(&ui.window, &QQuickWindow::frameSwapped, ui.root.get(), [&] {
            if (++frames > c.framesClosed) ui.root->setProperty("open", true);
        }, Qt::QueuedConnection);
        if (c.framesClosed == 0) ui.root->setProperty("open", true);
        auto* button = ui.root->findChild<QQuickItem*>(QStringLiteral("button"));
        ASSERT_TRUE(button);

        const std::optional<QPointF> at = test::settledCentre(ui.window, button);
        ASSERT_TRUE(at);
        if (c.animated) {
            auto* slide = ui.root->findChild<QObject*>(QStringLiteral("slide"));
            ASSERT_TRUE(slide);
            EXPECT_FALSE(slide->property("running").toBool()) << "the click went while the rail still slid";
        }
        // Open: the rail from 100, its body from 116 (and 16 down), the button 80 below.
        EXPECT_EQ(*at, QPointF(216, 116)) << "at " << at->x() << ", " << at->y();
        EXPECT_TRUE(test::shownAt(button, *at));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
