pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// The scales, one row per area in the state's order, 8 apart; a spinner
// under them while a score is being sent.
Rectangle {
    id: panel
    objectName: "title-rating-scales"
    property var rows: []
    property bool busy: false
    property RatingSheetPalette palette: RatingSheetPalette {}
    signal scorePicked(string area, int score)

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: panel.palette.panelFill
    border.color: panel.palette.border

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Repeater {
            model: panel.rows
            delegate: RatingScaleRow {
                required property var modelData
                width: column.width
                model: modelData
                busy: panel.busy
                palette: panel.palette
                onScorePicked: (area, score) => panel.scorePicked(area, score)
            }
        }
        Item {
            visible: panel.busy
            width: column.width
            height: 16
            BusyIndicator {
                anchors.right: parent.right
                width: 16
                height: 16
                running: panel.busy
            }
        }
    }
}
