import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One score of a scale: filled up to the average, ringed when it is the
// user's; a press picks it only when allowed and nothing is being sent.
Rectangle {
    id: cell
    property int score: 1
    property int filledCount: 0
    property bool canPick: false
    property bool selected: false
    property bool busy: false
    property RatingSheetPalette palette: RatingSheetPalette {}
    signal picked(int score)

    height: 18
    radius: 5
    color: cell.score <= cell.filledCount ? "#5AA7F2" : cell.palette.emptyCell
    border.width: cell.selected ? 1.8 : 0
    border.color: cell.palette.chosenScore
    Behavior on color {
        ColorAnimation {
            duration: 120
        }
    }
    // The selection's border comes and goes with the colour.
    Behavior on border.width {
        NumberAnimation {
            duration: 120
        }
    }
    Behavior on border.color {
        ColorAnimation {
            duration: 120
        }
    }
    // The chosen score glows in the selection colour.
    SoftShadow {
        objectName: "rating-score-cell-glow"
        visible: cell.selected
        anchors.fill: parent
        z: -1
        color: cell.palette.chosenScore
        shadowOpacity: 0.35
        blurRadius: 8
        cornerRadius: cell.radius
    }
    HoverHandler {
        id: hover
        cursorShape: cell.canPick && !cell.busy ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: cell.score + "/10"
    TapHandler {
        enabled: cell.canPick && !cell.busy
        onTapped: cell.picked(cell.score)
    }
}
