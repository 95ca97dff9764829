import QtQuick
import Quorvinel.Games.Wheel

// The phone's 78 px raised surface at the top of the stage holding the
// recent wins pane.
Item {
    id: surface
    property var recentWins: []
    property real highlightedWinId: 0
    property bool motionReduced: false
    property var allWinsAction: null
    property var winTapAction: null
    property real textScale: 1

    objectName: "daily-wheel-mobile-elevated-recent-surface"
    implicitHeight: 78
    height: 78

    Rectangle {
        anchors.fill: parent
        radius: 21
        color: "#E00C1428"
        border.color: "#2E7CDFFF"
    }
    DailyWheelRecentPane {
        anchors.fill: parent
        anchors.margins: 4
        recentWins: surface.recentWins
        highlightedWinId: surface.highlightedWinId
        motionReduced: surface.motionReduced
        allWinsAction: surface.allWinsAction
        winTapAction: surface.winTapAction
        textScale: surface.textScale
    }
}
