import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui

// The overall rating: the total to one decimal ("—" without votes) over
// "оценок {votes}".
Rectangle {
    id: tile
    objectName: "title-rating-total-tile"
    property string totalText: "—"
    property real votes: 0
    property RatingSheetPalette palette: RatingSheetPalette {}

    implicitWidth: Math.max(72, column.implicitWidth + 20)
    implicitHeight: column.implicitHeight + 16
    radius: 14
    color: tile.palette.badgeFill
    border.color: tile.palette.border

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.totalText
            textFormat: Text.PlainText
            color: tile.palette.primaryText
            font.pixelSize: 18
            font.weight: 800
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppTexts.fill(qsTr("оценок {votes}"), {"votes": tile.votes})
            textFormat: Text.PlainText
            color: tile.palette.secondaryText
            font.pixelSize: 10
            font.weight: 600
        }
    }
}
