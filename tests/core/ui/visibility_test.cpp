#include "core/ui/app_layout_scope.h"
#include "core/ui/visibility.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(VisibilityTest, UsableRectangles) {
    EXPECT_TRUE(isUsableRect(QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(isUsableRect(QRectF(0, 0, 0.4, 10), 0.5));
    EXPECT_TRUE(isUsableRect(QRectF(0, 0, 0.6, 10), 0.5));
    EXPECT_FALSE(isUsableRect(QRectF(0, 0, 0, 10)));
    EXPECT_FALSE(isUsableRect(QRectF(QPointF(5, 0), QPointF(1, 10))));
    EXPECT_FALSE(isUsableRect(QRectF(QPointF(0, 0), QPointF(kInf, 10))));
    EXPECT_FALSE(isUsableRect(QRectF(QPointF(qQNaN(), 0), QPointF(10, 10))));
}

const QByteArray kScene = R"(
import QtQuick
Item {
    anchors.fill: parent
    Item {
        x: 0; y: 0; width: 200; height: 200
        clip: true
        Rectangle { objectName: "inside"; x: 10; y: 10; width: 50; height: 50 }
        Rectangle { objectName: "clippedAway"; x: 300; y: 10; width: 50; height: 50 }
        Rectangle { objectName: "pastTheClip"; x: 210; y: 10; width: 50; height: 50 }
    }
    Rectangle { objectName: "offscreen"; x: 900; y: 0; width: 50; height: 50 }
    Rectangle { objectName: "sliver"; x: 799.7; y: 0; width: 50; height: 50 }
    Rectangle { objectName: "hidden"; visible: false; width: 50; height: 50 }
    Rectangle { objectName: "empty"; width: 0; height: 50 }
    Item {
        x: 0; y: 300; width: 100; height: 0
        clip: true
        Rectangle { objectName: "inEmptyClip"; width: 50; height: 50 }
    }
}
)";

class VisibilityOnScreenTest : public ::testing::Test {
protected:
    void TearDown() override { setAppLayoutScopeLookup({}); }
    QQuickItem* item(const char* name) {
        auto* found = ui.root->findChild<QQuickItem*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    test::UiTestWindow ui{QSize(800, 600), kScene};
};

TEST_F(VisibilityOnScreenTest, CutByClipsAndTheScreenEnlargedByTheMargin) {
    ASSERT_TRUE(ui.root);
    const struct {
        const char* name;
        double margin;
        bool visible;
    } cases[] = {
        {"inside", 0, true},
        {"clippedAway", 0, false},
        {"clippedAway", 20, false},
        {"pastTheClip", 0, false},
        {"pastTheClip", 20, true},  // the clip, enlarged to 220, reaches it
        {"pastTheClip", qQNaN(), false},
        {"pastTheClip", -20, false},
        {"pastTheClip", kInf, false},
        {"offscreen", 0, false},
        {"offscreen", 150, true},  // the screen, enlarged to 950, reaches it
        {"sliver", 0, false},      // 0.3 pixels on screen: not above 0.5
        {"hidden", 0, false},
        {"empty", 100, false},
        {"inEmptyClip", 100, false},  // an empty clip hides everything, whatever the margin
        {"inEmptyClip", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isVisibleOnScreen(item(c.name), c.margin), c.visible) << c.name << " margin " << c.margin;
    }
    EXPECT_EQ(globalRectOf(item("inside"), QRectF(0, 0, 50, 50)), QRectF(10, 10, 50, 50));
    EXPECT_EQ(visibilityScreenSize(item("inside")), QSizeF(800, 600));
}

TEST_F(VisibilityOnScreenTest, MeasuresAgainstTheLayoutScopeFirst) {
    ASSERT_TRUE(ui.root);
    setAppLayoutScopeLookup([](const QQuickItem*) {
        return std::optional(makeAppLayoutScopeData(1, 1, QSizeF(300, 300)));
    });
    EXPECT_EQ(visibilityScreenSize(item("inside")), QSizeF(300, 300));
    EXPECT_FALSE(isVisibleOnScreen(item("sliver"), 0));
    EXPECT_TRUE(isVisibleOnScreen(item("inside"), 0));
    setAppLayoutScopeLookup([](const QQuickItem*) {
        return std::optional(makeAppLayoutScopeData(1, 1, QSizeF(0, 300)));
    });
    EXPECT_EQ(visibilityScreenSize(item("inside")), QSizeF(800, 600)) << "an empty scope size is not usable";
}

// A list's cards against the list's viewport: the walk goes through the
// Flickable's clip.
TEST(VisibilityInAListTest, ScrolledOutCardsAndTheMargin) {
    test::UiTestWindow ui(QSize(800, 600), R"(
import QtQuick
Item {
    anchors.fill: parent
    Flickable {
        objectName: "list"
        x: 100; y: 100; width: 200; height: 200
        clip: true
        contentHeight: 2000
        Rectangle { objectName: "first"; y: 0; width: 200; height: 100 }
        Rectangle { objectName: "below"; y: 300; width: 200; height: 100 }  // 100 past the viewport
        Rectangle { objectName: "far"; y: 600; width: 200; height: 100 }
        Rectangle { objectName: "halfPixel"; y: 199.5; width: 200; height: 100 }
        Rectangle { objectName: "unlaid"; y: 10 }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto at = [&](const char* name) { return ui.root->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    EXPECT_TRUE(isVisibleOnScreen(at("first"), 0));
    EXPECT_FALSE(isVisibleOnScreen(at("below"), 0));
    EXPECT_TRUE(isVisibleOnScreen(at("below"), 180)) << "100 px outside, within the margin";
    EXPECT_FALSE(isVisibleOnScreen(at("far"), 180));
    EXPECT_FALSE(isVisibleOnScreen(at("halfPixel"), 0)) << "half a pixel is not above 0.5";
    EXPECT_FALSE(isVisibleOnScreen(at("unlaid"), 0)) << "no size yet";

    // Scrolled so that the first card is fully out of the viewport.
    at("list")->setProperty("contentY", 250);
    EXPECT_FALSE(isVisibleOnScreen(at("first"), 0));
    EXPECT_TRUE(isVisibleOnScreen(at("below"), 0));
}

TEST(VisibilityWithoutWindowTest, AnItemOutsideAWindowIsNotVisible) {
    QQuickItem loose;
    loose.setSize(QSizeF(50, 50));
    EXPECT_FALSE(isVisibleOnScreen(&loose, 0));
    EXPECT_FALSE(isVisibleOnScreen(nullptr, 0));
    EXPECT_EQ(visibilityScreenSize(&loose), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
