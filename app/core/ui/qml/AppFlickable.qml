import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app's scroll view for free content: mouse, touch and stylus drag it,
// wheels and touchpads scroll it, the content stops at its ends, the thin
// scrollbars show while scrolling, and the middle button autoscrolls.
Flickable {
    id: view
    boundsBehavior: Flickable.StopAtBounds
    pressDelay: 0
    clip: true
    ScrollBar.vertical: AppScrollBar {}
    ScrollBar.horizontal: AppScrollBar {}

    readonly property MiddleClickAutoScroll autoScroll: region
    MiddleClickAutoScroll {
        id: region
        objectName: "middleClickAutoScroll"
        parent: view
        anchors.fill: parent
        z: 1000
        flickable: view
        vertical: view.contentHeight > view.height || view.contentWidth <= view.width
        AutoScrollIndicator {
            region: region
        }
    }
}
