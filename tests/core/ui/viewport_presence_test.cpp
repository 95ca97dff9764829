// Whether a box can be seen in the scroll viewports around it: a page
// scrolled past it, a carousel moved off it, a window too short for it.

#include "core/ui/viewport_presence.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::spinUntil;

// A 200 high page holding a horizontal carousel 100 down, whose first
// 100 wide page holds the watched box; below it 1000 of other content.
const QByteArray kPageScene = R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    function scrollPage(y) { page.contentY = y }
    function scrollCarousel(x) { carousel.contentX = x }
    Flickable {
        id: page
        width: 300; height: 200
        contentHeight: 1200
        Flickable {
            id: carousel
            y: 100
            width: 300; height: 80
            contentWidth: 900
            Item {
                width: 100; height: 80
                ViewportPresence { objectName: "presence"; anchors.fill: parent }
            }
        }
    }
}
)";

TEST(ViewportPresenceTest, FollowsEveryViewportAroundTheBoxAndTheWindow) {
    test::UiTestWindow ui(QSize(300, 400), kPageScene);
    ASSERT_TRUE(ui.show());
    auto* presence = ui.root->findChild<ViewportPresence*>(QStringLiteral("presence"));
    ASSERT_TRUE(presence);
    ASSERT_TRUE(spinUntil([&] { return presence->inView(); }));

    struct Case {
        const char* what;
        double pageY;
        double carouselX;
        bool inView;
    };
    const Case cases[] = {
        {"at rest", 0, 0, true},
        {"its last pixel row still shown", 179, 0, true},
        {"the page scrolled past it", 180, 0, false},
        {"the page far down", 900, 0, false},
        {"back to the top", 0, 0, true},
        {"the carousel moved half a page", 0, 50, true},
        {"the carousel moved off it", 0, 100, false},
        {"both moved", 300, 300, false},
        {"both back", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMetaObject::invokeMethod(ui.root.get(), "scrollPage", Q_ARG(QVariant, c.pageY));
        QMetaObject::invokeMethod(ui.root.get(), "scrollCarousel", Q_ARG(QVariant, c.carouselX));
        EXPECT_TRUE(spinUntil([&] { return presence->inView() == c.inView; }));
    }

    // A window too short for the box, and one that holds it again.
    ui.window.resize(300, 90);
    EXPECT_TRUE(spinUntil([&] { return !presence->inView(); })) << "below the window's bottom";
    ui.window.resize(300, 400);
    EXPECT_TRUE(spinUntil([&] { return presence->inView(); }));
}

TEST(ViewportPresenceTest, ABoxHiddenOrOfNoSizeIsNotInView) {
    const struct {
        const char* what;
        const char* change;
    } cases[] = {{"hidden", "visible"}, {"no height", "height"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestWindow ui(QSize(300, 300), R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    Item {
        objectName: "box"
        width: 100; height: 100
        ViewportPresence { objectName: "presence"; anchors.fill: parent }
    }
}
)");
        ASSERT_TRUE(ui.show());
        auto* presence = ui.root->findChild<ViewportPresence*>(QStringLiteral("presence"));
        auto* box = ui.root->findChild<QQuickItem*>(QStringLiteral("box"));
        ASSERT_TRUE(presence && box);
        ASSERT_TRUE(spinUntil([&] { return presence->inView(); }));
        box->setProperty(c.change, QString::fromLatin1(c.change) == u"visible" ? QVariant(false) : QVariant(0.0));
        EXPECT_TRUE(spinUntil([&] { return !presence->inView(); }));
    }
}

}  // namespace
}  // namespace quorvinel
