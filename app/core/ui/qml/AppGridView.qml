import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app's grid: as AppFlickable, along the grid's flow.
GridView {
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
        vertical: view.flow === GridView.FlowLeftToRight
        // Not reversed for bottom-up or right-to-left layouts: the content
        // positions are the picture's, so the step already goes the pointer's way.
        AutoScrollIndicator {
            region: region
        }
    }
}
