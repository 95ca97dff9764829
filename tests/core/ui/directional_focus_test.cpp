// Arrow-key focus by geometry: which control each arrow reaches from a
// layout of a button row over full-width rows and a strip of small tiles.

#include "core/ui/directional_focus.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

// [back][tab A      ][tab B      ]
// [row 1 (full width)            ]
// [t0][t1][t2]
// [row 2 (full width)            ]
// [narrow, right side]
const QList<QRectF> kLayout = {
    QRectF(0, 0, 60, 60),      // 0 back
    QRectF(72, 0, 400, 60),    // 1 tab A
    QRectF(484, 0, 400, 60),   // 2 tab B
    QRectF(0, 80, 884, 70),    // 3 row 1
    QRectF(20, 170, 50, 50),   // 4 t0
    QRectF(80, 170, 50, 50),   // 5 t1
    QRectF(140, 170, 50, 50),  // 6 t2
    QRectF(0, 240, 884, 70),   // 7 row 2
    QRectF(600, 330, 200, 50), // 8 narrow
};

TEST(DirectionalFocusTest, ArrowsReachTheNearestControlThatWay) {
    struct Case {
        int from;
        int key;
        int reached;
        const char* why;
    };
    const Case cases[] = {
        {0, Qt::Key_Down, 3, "below the button row: the full-width row, not the next tab"},
        {0, Qt::Key_Right, 1, "beside it in its line"},
        {1, Qt::Key_Right, 2, "the next tab"},
        {2, Qt::Key_Right, -1, "nothing further right"},
        {0, Qt::Key_Left, -1, "nothing left of the first control"},
        {3, Qt::Key_Up, 1, "the tab nearest the row's centre"},
        {3, Qt::Key_Left, -1, "a full-width row has nothing beside it"},
        {2, Qt::Key_Down, 3, "the full-width row shares every column"},
        {3, Qt::Key_Down, 6, "the tile nearest the row's centre, not the first tile"},
        {4, Qt::Key_Right, 5, "along the strip"},
        {6, Qt::Key_Left, 5, "back along the strip"},
        {5, Qt::Key_Down, 7, "leaving the strip in one step"},
        {4, Qt::Key_Up, 3, "the row above the strip"},
        {7, Qt::Key_Down, 8, "a control below outside the column still counts"},
        {8, Qt::Key_Up, 7, "nearest along the movement"},
        {8, Qt::Key_Down, -1, "nothing below the last control"},
        {3, Qt::Key_Return, -1, "not an arrow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestInDirection(kLayout[c.from], kLayout, c.key), c.reached) << c.from << " " << c.why;
    }
}

TEST(DirectionalFocusTest, WithNothingInItsColumnTheNearestEdgeDecides) {
    // From a control at the far right, Down has no candidate sharing its
    // column: the one whose nearer side edge is closest wins over the nearer
    // one further left.
    const QList<QRectF> layout = {QRectF(800, 0, 80, 40), QRectF(0, 50, 100, 40), QRectF(500, 200, 200, 40)};
    EXPECT_EQ(nearestInDirection(layout[0], layout, Qt::Key_Down), 2);
}

}  // namespace
}  // namespace quorvinel
