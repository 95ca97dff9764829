import QtQuick
import Quorvinel.Games.Wheel

// The phone's 78 px box at the top of the stage holding the recent wins
// pane, which draws its own rounded surface and fills the box.
Item {
    id: surface
    property var recentWins: []
    property real highlightedWinId: 0
    property bool motionReduced: false
    property var allWinsAction: null
    property var winTapAction: null
    property var prizeBadgeBuilder: null
    property real textScale: 1

    objectName: "daily-wheel-mobile-elevated-recent-surface"
    implicitHeight: 78
    height: 78

    DailyWheelRecentPane {
        anchors.fill: parent
        recentWins: surface.recentWins
        highlightedWinId: surface.highlightedWinId
        motionReduced: surface.motionReduced
        allWinsAction: surface.allWinsAction
        winTapAction: surface.winTapAction
        prizeBadgeBuilder: surface.prizeBadgeBuilder
        textScale: surface.textScale
    }
}
