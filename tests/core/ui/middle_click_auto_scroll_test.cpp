#include "core/service_reset.h"
#include "core/ui/middle_click_auto_scroll.h"
#include "quick_test_window.h"
#include "support/fake_clock.h"
#include "support/view_shot.h"
#include "core/ui/app_colors.h"

#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

// One mouse event into the window, as the platform would send it.
void sendMouse(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
    event.setTimestamp(test::nextEventStamp(16));
    QGuiApplication::sendEvent(window, &event);
}

TEST(MiddleClickAutoScrollTest, SpeedAndStep) {
    const struct {
        double offset;
        double speed;
    } speeds[] = {
        {0, 0}, {12, 0}, {-12, 0}, {22, 152}, {-22, 152}, {112, 2400}, {500, 2400}, {13, 14.12},
    };
    for (const auto& c : speeds) EXPECT_NEAR(autoscroll::speedFor(c.offset), c.speed, 1e-9) << c.offset;
    // 60 Hz at g = 10 moves about 2.5 px; reversed for up and left.
    EXPECT_NEAR(autoscroll::stepFor(22, 1.0 / 60, false), 152.0 / 60, 1e-9);
    EXPECT_NEAR(autoscroll::stepFor(22, 1.0 / 60, true), -152.0 / 60, 1e-9);
    EXPECT_NEAR(autoscroll::stepFor(-22, 1.0 / 60, false), -152.0 / 60, 1e-9);
    const struct {
        double dt, used;
    } frames[] = {{0, 1.0 / 240}, {0.001, 1.0 / 240}, {0.02, 0.02}, {0.5, 0.05}, {qQNaN(), 0.05}};
    for (const auto& f : frames) EXPECT_DOUBLE_EQ(autoscroll::clampFrameTime(f.dt), f.used) << f.dt;
}

// A vertical list inside a vertical page, with a horizontal carousel in the
// page: the pointer drives the regions through real mouse events.
// A scene of scroll views in a window, driven by the middle button.
class MiddleButtonSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    virtual test::UiTestWindow& scene() = 0;
    void SetUp() override {
        resetServicesForTesting();
        ASSERT_TRUE(scene().root);
        ASSERT_TRUE(scene().show());
    }
    void TearDown() override {
        release();
        AutoScrollCoordinator::instance().stop();
    }
    void release() {
        if (!pressed) return;
        pressed = false;
        sendMouse(&scene().window, QEvent::MouseButtonRelease, last, Qt::MiddleButton, Qt::NoButton);
    }
    QQuickItem* find(const char* name) { return scene().root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    void press(QPoint at) {
        last = at;
        pressed = true;
        sendMouse(&scene().window, QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    }
    void moveTo(QPoint at) {
        last = at;
        sendMouse(&scene().window, QEvent::MouseMove, at, Qt::NoButton, Qt::MiddleButton);
    }
    // Frames of the fake clock: one tick each.
    void frames(int count) {
        for (int i = 0; i < count; ++i) clock.advance(16ms);
    }

    test::FakeClock clock;
    QPoint last;
    bool pressed = false;
};

class AutoScrollSceneTest : public MiddleButtonSceneTest {
protected:
    test::UiTestWindow& scene() override { return ui; }
    void SetUp() override {
        MiddleButtonSceneTest::SetUp();
        page = find("page");
        list = find("list");
        carousel = find("carousel");
        ASSERT_TRUE(page && list && carousel);
    }
    MiddleClickAutoScroll* regionOf(QQuickItem* view) {
        for (auto* region : ui.root->findChildren<MiddleClickAutoScroll*>())
            if (region->flickable() == view) return region;
        return nullptr;
    }

    test::UiTestWindow ui{QSize(400, 400), R"(
import QtQuick
import Quorvinel.Core.Ui
Item {
    anchors.fill: parent
    AppFlickable {
        objectName: "page"
        anchors.fill: parent
        contentHeight: 1600
        Column {
            width: 400
            AppListView {
                objectName: "list"
                width: 400; height: 200
                model: 20
                delegate: Rectangle { required property int index; width: 400; height: 40; color: index % 2 ? "#ddd" : "#bbb" }
            }
            AppListView {
                objectName: "carousel"
                width: 400; height: 100
                orientation: ListView.Horizontal
                model: 20
                delegate: Rectangle { width: 100; height: 100; color: "#999" }
            }
        }
    }
})"};
    QQuickItem* page = nullptr;
    QQuickItem* list = nullptr;
    QQuickItem* carousel = nullptr;
};

TEST_F(AutoScrollSceneTest, TheInnerListScrollsThenHandsOverToThePage) {
    press({200, 100});
    moveTo({200, 103});  // below the 7 px start
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), nullptr);
    moveTo({200, 122});  // g = 10: 152 px/s
    ASSERT_EQ(AutoScrollCoordinator::instance().activeRegion(), regionOf(list)) << "the deepest region on the axis";
    EXPECT_TRUE(regionOf(list)->isActive());
    frames(1);  // the first tick only remembers the time
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 0);
    frames(10);
    EXPECT_NEAR(list->property("contentY").toDouble(), 10 * 152 * 0.016, 1e-6);

    // Far away: 2400 px/s until the list's end (800 - 200 = 600), then the page.
    moveTo({200, 390});
    frames(40);
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 600);
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), regionOf(page)) << "handed over at the end";
    EXPECT_FALSE(regionOf(list)->isActive());
    const double before = page->property("contentY").toDouble();
    frames(3);
    EXPECT_GT(page->property("contentY").toDouble(), before) << "the page keeps scrolling the same way";
    EXPECT_DOUBLE_EQ(carousel->property("contentX").toDouble(), 0) << "a horizontal carousel is never chosen";

    release();
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), nullptr);
    EXPECT_FALSE(regionOf(page)->isActive());
}

TEST_F(AutoScrollSceneTest, AtTheEndWithNothingOuterTheStepKeepsRunning) {
    page->setProperty("contentHeight", 400);  // the page cannot scroll at all
    list->setProperty("contentY", 600);         // the list at its end
    press({200, 100});
    moveTo({200, 200});
    ASSERT_EQ(AutoScrollCoordinator::instance().activeRegion(), regionOf(list)) << "the first on the axis";
    frames(5);
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), regionOf(list)) << "nothing to take over";
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 600);
    EXPECT_DOUBLE_EQ(page->property("contentY").toDouble(), 0);

    // A sideways move over the carousel picks the horizontal region.
    release();
    press({200, 250});
    moveTo({260, 252});
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), regionOf(carousel));
    frames(5);
    EXPECT_GT(carousel->property("contentX").toDouble(), 0);
}

TEST_F(AutoScrollSceneTest, OtherButtonsStillReachTheList) {
    // A left-button drag moves the list as a finger would.
    sendMouse(&ui.window, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
    for (int y = 145; y >= 60; y -= 5) sendMouse(&ui.window, QEvent::MouseMove, {200, y}, Qt::NoButton, Qt::LeftButton);
    sendMouse(&ui.window, QEvent::MouseButtonRelease, {200, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    EXPECT_EQ(AutoScrollCoordinator::instance().activeRegion(), nullptr);
}

QQuickItem* indicatorOf(QQuickItem* view) {
    for (auto* item : view->findChildren<QQuickItem*>(QStringLiteral("autoScrollIndicator")))
        if (item->parentItem() == view || item->parentItem()->parentItem() == view) return item;
    return nullptr;
}

// How far apart two colours are, by their largest channel difference.
int colourDistance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(AutoScrollSceneTest, TheIndicatorStaysOffTheCornerAndShowsTheAxis) {
    QQuickItem* mark = indicatorOf(list);
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->isVisible()) << "no indicator before auto-scroll";
    EXPECT_EQ(ui.window.cursor().shape(), Qt::ArrowCursor);

    press({5, 5});
    moveTo({5, 30});
    ASSERT_TRUE(regionOf(list)->isActive());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->position(), QPointF(2, 2)) << "5 px from the corner: at (2, 2), not (-12, -12)";
    EXPECT_EQ(mark->size(), QSizeF(34, 34));
    EXPECT_FALSE(mark->isEnabled()) << "clicks pass through it";
    QQuickItem* icon = mark->findChild<QQuickItem*>(QStringLiteral("autoScrollIndicatorIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->property("text").toString(), "unfold_more");
    EXPECT_EQ(regionOf(list)->cursor().shape(), Qt::SizeAllCursor);

    // The border is the primary colour at 68 % over the page; the fill is the surface at 94 %.
    const QImage shot = ui.window.grabWindow();
    test::saveViewShot(ui.window, QStringLiteral("auto-scroll-indicator"));
    const QColor page = QColor(shot.pixel(60, 20));  // the same row, beside the indicator
    const AppColors colors;
    const auto over = [](QColor top, double alpha, QColor below) {
        return QColor::fromRgbF(top.redF() * alpha + below.redF() * (1 - alpha),
                                top.greenF() * alpha + below.greenF() * (1 - alpha),
                                top.blueF() * alpha + below.blueF() * (1 - alpha));
    };
    const QColor border = QColor(shot.pixel(2 + 17, 2));
    const QColor fill = QColor(shot.pixel(2 + 6, 2 + 17));
    EXPECT_LE(colourDistance(border, over(colors.primary(), 0.68, page)), 48) << border.name().toStdString();
    EXPECT_LE(colourDistance(fill, over(colors.surface(), 0.94, page)), 12) << fill.name().toStdString();
    EXPECT_EQ(icon->property("color").value<QColor>().rgba(), colors.primary().rgba()) << "the icon in the ring's own colour";

    release();
    EXPECT_FALSE(mark->isVisible()) << "gone after auto-scroll";
    EXPECT_NE(regionOf(list)->cursor().shape(), Qt::SizeAllCursor);

    // A horizontal carousel shows the swap arrows.
    press({200, 250});
    moveTo({260, 252});
    QQuickItem* side = indicatorOf(carousel);
    ASSERT_TRUE(side && side->isVisible());
    EXPECT_EQ(side->findChild<QQuickItem*>(QStringLiteral("autoScrollIndicatorIcon"))->property("text").toString(),
              "swap_horiz");
}

// Scroll views of Qt Quick itself autoscroll as the app's own do; a
// child that takes the middle button still gets its press.
class PlainScrollViewsTest : public MiddleButtonSceneTest {
protected:
    test::UiTestWindow& scene() override { return ui; }
    MiddleClickAutoScroll* active() { return AutoScrollCoordinator::instance().activeRegion(); }

    test::UiTestWindow ui{QSize(400, 500), R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: root
    anchors.fill: parent
    property int middlePresses: 0
    Flickable {
        objectName: "page"
        anchors.fill: parent
        contentHeight: 1600
        Column {
            width: 400
            ListView {
                objectName: "list"
                width: 400; height: 100
                model: 20
                delegate: Rectangle { width: 400; height: 40; color: "#ccc" }
            }
            ListView {
                objectName: "chat"
                width: 400; height: 100
                verticalLayoutDirection: ListView.BottomToTop
                model: 20
                delegate: Rectangle { width: 400; height: 40; color: "#aaa" }
            }
            ListView {
                objectName: "strip"
                width: 400; height: 100
                orientation: ListView.Horizontal
                model: 20
                delegate: Rectangle { width: 100; height: 100; color: "#999" }
            }
            AppListView {
                objectName: "appChat"
                width: 400; height: 100
                verticalLayoutDirection: ListView.BottomToTop
                model: 20
                delegate: Rectangle { width: 400; height: 40; color: "#aaa" }
            }
            MouseArea {
                objectName: "middleTaker"
                width: 400; height: 100
                acceptedButtons: Qt.MiddleButton
                onPressed: root.middlePresses++
            }
        }
    }
})"};
};

TEST_F(PlainScrollViewsTest, EachPlainViewScrollsOnItsOwnAxisTheWayThePointerLies) {
    const struct {
        const char* view;
        QPoint press, move;
        const char* moved;  // the position that changes
        bool vertical;
    } cases[] = {
        {"list", {200, 50}, {200, 72}, "contentY", true},
        // A bottom-up list starts at its newest end: the pointer above the
        // press point brings older rows down into view.
        {"chat", {200, 150}, {200, 128}, "contentY", true},
        {"strip", {200, 250}, {222, 251}, "contentX", false},
        {"appChat", {200, 350}, {200, 328}, "contentY", true},
        // Over a child that is not a scroll view: the page around it.
        {"page", {200, 450}, {200, 472}, "contentY", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        QQuickItem* view = find(c.view);
        ASSERT_TRUE(view);
        const double before = view->property(c.moved).toDouble();
        press(c.press);
        moveTo(c.move);
        ASSERT_TRUE(active());
        EXPECT_EQ(active()->flickable(), view);
        EXPECT_EQ(active()->vertical(), c.vertical);
        QQuickItem* mark = active()->findChild<QQuickItem*>(QStringLiteral("autoScrollIndicator"));
        ASSERT_TRUE(mark) << "the region shows its indicator";
        EXPECT_TRUE(mark->isVisible());
        frames(11);  // the first tick only remembers the time
        const double moved = view->property(c.moved).toDouble() - before;
        EXPECT_NEAR(std::abs(moved), 10 * 152 * 0.016, 1e-6);
        const QPoint pointer = c.move - c.press;
        EXPECT_EQ(moved > 0, (c.vertical ? pointer.y() : pointer.x()) > 0) << "the view moves towards the pointer";
        release();
        EXPECT_EQ(active(), nullptr);
        EXPECT_FALSE(mark->isVisible());
    }
    EXPECT_EQ(ui.root->property("middlePresses").toInt(), 1) << "the child still gets the middle press";
}

}  // namespace
}  // namespace quorvinel
