pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Games.Wheel

// The 78 px surface with the recent wins: on phones at the top of the stage,
// and (without its own backing) as the dock's left pane. A plain row of win
// chips until the recent-wins pane takes its place.
Item {
    id: surface
    property var recentWins: []
    property real highlightedWinId: 0
    property bool motionReduced: false
    property var allWinsAction: null
    property var winTapAction: null
    property bool elevated: true
    property int shownCount: 3

    objectName: surface.elevated ? "daily-wheel-mobile-elevated-recent-surface" : "daily-wheel-recent-pane"
    implicitHeight: 78
    height: 78

    Rectangle {
        visible: surface.elevated
        anchors.fill: parent
        radius: 21
        color: "#E00C1428"
        border.color: "#2E7CDFFF"
    }
    Row {
        id: row
        anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
        spacing: 8
        Repeater {
            model: surface.recentWins.slice(0, surface.shownCount)
            delegate: DailyWheelWinnerChip {
                id: chip
                required property var modelData
                objectName: "daily-wheel-scene-recent-content-" + chip.modelData.id
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: Math.max(0, (row.width - row.spacing * (surface.shownCount - 1)) / surface.shownCount)
                win: chip.modelData
                ageText: chip.modelData.age || ""
                highlighted: surface.highlightedWinId > 0 && chip.modelData.id === surface.highlightedWinId
                compact: true
                TapHandler {
                    onTapped: {
                        const tap = surface.winTapAction;
                        if (tap)
                            tap(chip.modelData);
                    }
                }
            }
        }
    }
}
