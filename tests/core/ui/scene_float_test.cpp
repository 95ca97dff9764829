// A part floated above still content: drawn where it stood (scrolled and
// clipped as before), the content around it one layer while it floats, and
// nothing floated or layered once it is hidden or gone.
#include "core/ui/scene_float.h"
#include "quick_test_window.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QQmlProperty>

#include <algorithm>
#include <cstdlib>

namespace quorvinel {
namespace {

using test::largestDifference;
using test::spinUntil;

const QByteArray kFloatScene = R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    id: scene
    anchors.fill: parent
    property bool floating: false
    property bool pageShown: true
    property bool slotMade: true
    property real scrolled: 0
    Item {
        objectName: "content"
        anchors.fill: parent
        layer.enabled: SceneFloatLayer.layered
        Rectangle { anchors.fill: parent; color: "#202830" }
        Item {
            x: 40; y: 30; width: 200; height: 120
            visible: scene.pageShown
            scale: 1.25
            transformOrigin: Item.TopLeft
            Flickable {
                anchors.fill: parent
                clip: true
                contentHeight: 400
                contentY: scene.scrolled
                Rectangle {
                    x: 20; y: 100; width: 40; height: 40
                    color: "#405060"
                    Loader {
                        x: 4; y: 4; width: 32; height: 32
                        active: scene.slotMade
                        sourceComponent: SceneFloat {
                            objectName: "slot"
                            floating: scene.floating
                            Rectangle {
                                objectName: "part"
                                anchors.fill: parent
                                color: "#e08a2c"
                                Rectangle { width: 8; height: 8; color: "#f0f0f0" }
                            }
                        }
                    }
                }
            }
        }
    }
    Item {
        id: floats
        objectName: "floats"
        anchors.fill: parent
        Component.onCompleted: SceneFloatLayer.layer = floats
    }
}
)";

class SceneFloatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }

    void set(const char* name, const QVariant& value) { ui.root->setProperty(name, value); }
    QQuickItem* part() { return ui.root->findChild<QQuickItem*>(QStringLiteral("part")); }
    bool layered() {
        return QQmlProperty::read(ui.root->findChild<QQuickItem*>(QStringLiteral("content")), QStringLiteral("layer.enabled"))
            .toBool();
    }
    bool underFloats(QQuickItem* item) {
        for (; item; item = item->parentItem()) {
            if (item->objectName() == QStringLiteral("floats")) return true;
        }
        return false;
    }
    QImage frame() { return ui.window.grabWindow(); }

    test::UiTestWindow ui{QSize(320, 240), kFloatScene};
};

TEST_F(SceneFloatTest, AFloatedPartShowsWhereItStoodScrolledAndClippedOverOneLayer) {
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    // Whole, in the middle, cut by the list's top edge, scrolled out.
    for (const double scrolled : {0.0, 60.0, 112.0, 200.0}) {
        set("scrolled", scrolled);
        set("floating", false);
        ASSERT_TRUE(spinUntil([&] { return !underFloats(part()); }));
        EXPECT_FALSE(layered());
        EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), 0);
        const QImage inPlace = frame();

        set("floating", true);
        ASSERT_TRUE(spinUntil([&] { return underFloats(part()); })) << scrolled;
        const bool partShows = scrolled < 136;
        EXPECT_EQ(layered(), partShows) << scrolled;
        EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), partShows ? 1 : 0) << scrolled;
        EXPECT_LE(largestDifference(frame(), inPlace), 2) << "scrolled " << scrolled;
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A view laid over the page below the float layer (a notice on its dimmed
// ground) covers the part: it goes back in place, drawn beneath the view,
// and floats again once nothing covers the page.
TEST_F(SceneFloatTest, ACoveredPageKeepsItsPartInPlace) {
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    set("floating", true);
    ASSERT_TRUE(spinUntil([&] { return underFloats(part()) && layered(); }));

    SceneFloatLayer::instance().changeCoverCount(1);
    EXPECT_TRUE(spinUntil([&] { return !underFloats(part()) && !layered(); }));
    EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), 0);
    EXPECT_TRUE(part()->isVisible());

    SceneFloatLayer::instance().changeCoverCount(-1);
    EXPECT_TRUE(spinUntil([&] { return underFloats(part()) && layered(); }));
    EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), 1);
}

TEST_F(SceneFloatTest, AHiddenOrRemovedPartFloatsNothingAndTheLayerGoes) {
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    set("floating", true);
    ASSERT_TRUE(spinUntil([&] { return layered(); }));

    set("pageShown", false);
    EXPECT_TRUE(spinUntil([&] { return !layered(); }));
    EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), 0);
    EXPECT_FALSE(part()->isVisible()) << "the floated part hides with its page";

    set("pageShown", true);
    EXPECT_TRUE(spinUntil([&] { return layered() && part()->isVisible(); }));

    set("slotMade", false);
    EXPECT_TRUE(spinUntil([&] { return !layered(); }));
    // The loader deletes its item later.
    EXPECT_TRUE(spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !part();
    }));
    EXPECT_EQ(SceneFloatLayer::instance().floatingCount(), 0);
}

}  // namespace
}  // namespace quorvinel
