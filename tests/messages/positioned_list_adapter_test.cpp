// The positioned list over a ListView: edge fractions from the index-0 side
// in both orders, the guards against sizes that are no numbers, the aligned
// scroll target, and a real list laid out offscreen.

#include "messages/shared/positioned_list_adapter.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace quorvinel;

namespace {

const double kNan = std::nan("");

TEST(PositionedListAdapter, EdgeFractionsInBothOrders) {
    struct Case {
        double y, height, contentY, viewport;
        bool reversed;
        double leading, trailing;
    } cases[] = {
        {0, 50, 0, 200, false, 0, 0.25},         // top of a top-down list
        {150, 100, 0, 200, false, 0.75, 1.25},   // cut by the bottom edge
        {100, 50, 100, 200, false, 0, 0.25},     // scrolled
        {-50, 50, -200, 200, true, 0, 0.25},     // index 0 at the bottom of a reversed list
        {-250, 50, -200, 200, true, 1.0, 1.25},  // above the viewport
        {-120, 40, -300, 200, true, -0.1, 0.1},  // cut by the bottom edge after scrolling up
    };
    for (const Case& c : cases) {
        const auto edges = itemEdges(3, c.y, c.height, c.contentY, c.viewport, c.reversed);
        ASSERT_TRUE(edges) << c.y;
        EXPECT_DOUBLE_EQ(edges->leading, c.leading) << c.y << " reversed " << c.reversed;
        EXPECT_DOUBLE_EQ(edges->trailing, c.trailing) << c.y << " reversed " << c.reversed;
        EXPECT_EQ(edges->index, 3);
    }
    EXPECT_FALSE(itemEdges(0, kNan, 10, 0, 100, false));
    EXPECT_FALSE(itemEdges(0, 0, INFINITY, 0, 100, true));
    EXPECT_FALSE(itemEdges(0, 0, 10, kNan, 100, false));
    EXPECT_FALSE(itemEdges(0, 0, 10, 0, 0, false)) << "an empty viewport";
    EXPECT_FALSE(itemEdges(0, 0, 10, 0, -5, true));

    EXPECT_TRUE(isItemVisible({0, 0.9, 1.2}));
    EXPECT_FALSE(isItemVisible({0, 1.0, 1.2}));
    EXPECT_FALSE(isItemVisible({0, -0.3, 0.0}));
}

TEST(PositionedListAdapter, AlignedTargetIsClampedToTheExtent) {
    struct Case {
        double y, height, viewport, alignment;
        bool reversed;
        double minY, maxY, target;
    } cases[] = {
        {400, 50, 200, 0.0, false, 0, 1000, 400},
        {400, 50, 200, 0.12, false, 0, 1000, 376},
        {0, 50, 200, 0.0, false, 0, 1000, 0},
        {-50, 50, 200, 1.0, true, -1200, -200, -200},    // the newest, bottom order: clamped to the end
        {-650, 50, 200, 0.35, true, -1200, -200, -730},  // its bottom edge 35 % up
        {400, 50, 200, kNan, false, 0, 1000, 400},       // no number counts as 0
        {400, 50, 200, 3.0, false, 0, 1000, 200},        // clamped to 1
        {400, 50, 200, 0.0, false, 0, -50, 0},           // crossed bounds
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(alignedContentY(c.y, c.height, c.viewport, c.alignment, c.reversed, c.minY, c.maxY), c.target)
            << c.y << " " << c.alignment;
    }
}

TEST(PositionedListAdapter, ReadsALaidOutListAndScrollsToAnIndex) {
    for (const bool reversed : {false, true}) {
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(200, 200);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray("import QtQuick\nListView {\n width: 200; height: 200\n"
                                     " verticalLayoutDirection: ") +
                              (reversed ? "ListView.BottomToTop" : "ListView.TopToBottom") +
                              "\n model: 40\n delegate: Item { required property int index; width: 200; height: 50 }\n}\n",
                          QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        PositionedListAdapter adapter;
        adapter.setView(view.get());
        EXPECT_FALSE(PositionedListAdapter().attached()) << "no list";
        view->setParentItem(window.contentItem());
        ASSERT_TRUE(test::spinUntil([&] { return adapter.attached(); }));
        EXPECT_EQ(adapter.reversed(), reversed);

        QList<ListItemPosition> shown;
        for (const ListItemPosition& p : adapter.positions())
            if (isItemVisible(p)) shown << p;
        ASSERT_EQ(shown.size(), 4);
        EXPECT_EQ(shown[0], (ListItemPosition{0, 0.0, 0.25})) << "index 0 on its own side";
        EXPECT_EQ(shown[3], (ListItemPosition{3, 0.75, 1.0}));

        test::runTask(adapter.animateTo(20, 0.5, 0));
        bool found = false;
        for (const ListItemPosition& p : adapter.positions()) {
            if (p.index != 20) continue;
            found = true;
            EXPECT_NEAR(p.leading, 0.5, 1e-6) << "reversed " << reversed;
        }
        EXPECT_TRUE(found);
        // Index 0 at any alignment comes back to the start of the list.
        test::runTask(adapter.animateTo(0, 1.0, 0));
        for (const ListItemPosition& p : adapter.positions())
            if (p.index == 0) EXPECT_NEAR(p.leading, 0.0, 1e-6);
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

// Rows of unequal heights: the list only estimates the extent of the rows it
// has not laid out, and the estimate changes as the scroll lays them out. An
// animated scroll to a far row still ends with that row where it was asked
// for and the list within its extent (not over empty space).
TEST(PositionedListAdapter, AnAnimatedScrollOverRowsOfUnequalHeightsEndsOnTheRow) {
    for (const bool reversed : {false, true}) {
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(300, 400);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray("import QtQuick\nListView {\n width: 300; height: 400; spacing: 6\n"
                                     " verticalLayoutDirection: ") +
                              (reversed ? "ListView.BottomToTop" : "ListView.TopToBottom") +
                              "\n model: 40\n delegate: Item { required property int index; width: 300;"
                              " height: 30 + (index * 53) % 190 }\n}\n",
                          QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        PositionedListAdapter adapter;
        adapter.setView(view.get());
        view->setParentItem(window.contentItem());
        ASSERT_TRUE(test::spinUntil([&] { return adapter.attached(); }));

        for (const int index : {39, 25, 0}) {
            const double alignment = reversed ? 0.92 : 0.08;
            test::runTask(adapter.animateTo(index, alignment, 120));
            std::optional<ListItemPosition> row;
            for (const ListItemPosition& p : adapter.positions())
                if (p.index == index) row = p;
            ASSERT_TRUE(row) << "row " << index << " not laid out, reversed " << reversed;
            EXPECT_TRUE(isItemVisible(*row)) << "row " << index << " at " << row->leading << ", reversed " << reversed;
            const double contentY = view->property("contentY").toDouble();
            const double originY = view->property("originY").toDouble();
            const double extent = view->property("contentHeight").toDouble();
            EXPECT_GE(contentY, originY - 0.5) << "row " << index << ", reversed " << reversed;
            EXPECT_LE(contentY, originY + extent - view->height() + 0.5) << "row " << index << ", reversed " << reversed;
        }
    }
}

}  // namespace
