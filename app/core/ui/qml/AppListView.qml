import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app's list: as AppFlickable, along the list's orientation (bottom-up
// and right-to-left lists scroll the other way round).
ListView {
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
        vertical: view.orientation === ListView.Vertical
        reversed: view.orientation === ListView.Vertical ? view.verticalLayoutDirection === ListView.BottomToTop
                                                         : view.effectiveLayoutDirection === Qt.RightToLeft
        AutoScrollIndicator {
            region: region
        }
    }
}
