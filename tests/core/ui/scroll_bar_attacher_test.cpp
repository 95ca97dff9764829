#include "core/service_reset.h"
#include "core/ui/scroll_bar_attacher.h"
#include "quick_test_window.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWheelEvent>

namespace quorvinel {
namespace {

// Plain Qt Quick views, made without bars: what a wheel turn over each
// gives it.
class ScrollBarAttacherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        (void)ScrollBarAttacher::instance();
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
    }
    QQuickItem* find(const char* name) { return ui.root->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    void wheel(QPoint at, QPoint angle) {
        QWheelEvent event(at, ui.window.mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&ui.window, &event);
    }
    // The bars the attacher gave `view`, by orientation.
    QList<QQuickItem*> barsOf(QQuickItem* view, Qt::Orientation orientation) {
        QList<QQuickItem*> out;
        for (QQuickItem* bar : view->findChildren<QQuickItem*>(QStringLiteral("attachedScrollBar"),
                                                             Qt::FindDirectChildrenOnly))
            if (bar->property("orientation").toInt() == orientation) out << bar;
        return out;
    }

    test::UiTestWindow ui{QSize(400, 800), R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Column {
    width: 400
    Flickable {
        objectName: "page"
        width: 400; height: 100
        contentHeight: 1600
    }
    ListView {
        objectName: "strip"
        width: 400; height: 100
        orientation: ListView.Horizontal
        model: 20
        delegate: Rectangle { width: 100; height: 100; color: "#999" }
    }
    GridView {
        objectName: "columns"
        width: 400; height: 100
        flow: GridView.FlowTopToBottom
        cellWidth: 100; cellHeight: 50
        model: 40
        delegate: Rectangle { width: 100; height: 50; color: "#aaa" }
    }
    ListView {
        objectName: "own"
        width: 400; height: 100
        model: 20
        delegate: Rectangle { width: 400; height: 40; color: "#bbb" }
        ScrollBar.vertical: AppScrollBar { objectName: "ownBar" }
    }
    ListView {
        objectName: "indicated"
        width: 400; height: 100
        model: 20
        delegate: Rectangle { width: 400; height: 40; color: "#bbb" }
        ScrollIndicator.vertical: ScrollIndicator {}
    }
    ListView {
        objectName: "pager"
        width: 400; height: 100
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        model: 5
        delegate: Rectangle { width: 400; height: 100; color: "#ccc" }
    }
    Flickable {
        objectName: "fixed"
        width: 400; height: 100
        interactive: false
        contentHeight: 1600
    }
    Flickable {
        objectName: "fits"
        width: 400; height: 100
        contentHeight: 100
    }
})"};
};

TEST_F(ScrollBarAttacherTest, AWheelTurnGivesAPlainViewTheAppsBarOnTheAxesItScrolls) {
    const struct {
        const char* view;
        int vertical, horizontal;  // bars attached
        Qt::Orientation axis;      // the view's scrolling axis
        bool shown;                // its bar on that axis can show
    } cases[] = {
        // A Flickable may go both ways; the bar of the axis that fits stays hidden.
        {"page", 1, 1, Qt::Vertical, true},
        {"strip", 0, 1, Qt::Horizontal, true},  // horizontal scroll views show the bar too
        {"columns", 0, 1, Qt::Horizontal, true},
        {"own", 0, 0, Qt::Vertical, false},      // its own bar stays the only one
        {"indicated", 0, 0, Qt::Vertical, false},  // and so does its own indicator
        {"pager", 0, 0, Qt::Horizontal, false},  // a pager holds one page in place
        {"fixed", 0, 0, Qt::Vertical, false},    // moved only by its own controls
        {"fits", 1, 1, Qt::Vertical, false},     // nothing to scroll: no bar shows, none takes presses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        QQuickItem* view = find(c.view);
        ASSERT_TRUE(view);
        const QPoint centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint();
        // Two turns: the second, over the same view, must not add a second bar.
        wheel(centre, QPoint(0, -120));
        wheel(centre, QPoint(0, -120));
        EXPECT_EQ(barsOf(view, Qt::Vertical).size(), c.vertical);
        EXPECT_EQ(barsOf(view, Qt::Horizontal).size(), c.horizontal);
        for (QQuickItem* bar : barsOf(view, c.axis)) {
            EXPECT_EQ(bar->isVisible(), c.shown);
            EXPECT_TRUE(bar->property("interactive").toBool());
            // Bound to the view: a part of the content, not all of it.
            if (c.shown) EXPECT_LT(bar->property("size").toDouble(), 1.0);
        }
        for (QQuickItem* bar : barsOf(view, c.axis == Qt::Vertical ? Qt::Horizontal : Qt::Vertical))
            EXPECT_FALSE(bar->isVisible()) << "the axis that fits";
    }
    QQuickItem* own = find("own");
    EXPECT_EQ(own->findChildren<QQuickItem*>(QStringLiteral("ownBar")).size(), 1);
}

TEST_F(ScrollBarAttacherTest, TheTurnThatBringsTheBarStillMovesTheViewAndTheBarFollowsIt) {
    QQuickItem* page = find("page");
    ASSERT_TRUE(page);
    wheel(page->mapToScene(QPointF(200, 50)).toPoint(), QPoint(0, -120));
    // The wheel went on to the view, which started moving by it.
    EXPECT_TRUE(page->property("moving").toBool());
    ASSERT_EQ(barsOf(page, Qt::Vertical).size(), 1);
    QQuickItem* bar = barsOf(page, Qt::Vertical).front();
    EXPECT_TRUE(bar->property("active").toBool()) << "shown while the view scrolls";
    page->setProperty("contentY", 750);
    EXPECT_NEAR(bar->property("position").toDouble(), 750.0 / 1600, 1e-6);
    EXPECT_NEAR(bar->property("size").toDouble(), 100.0 / 1600, 1e-6);
}

}  // namespace
}  // namespace quorvinel
