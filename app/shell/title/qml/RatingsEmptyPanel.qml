import QtQuick
import Quorvinel.Core.Ui

// No ratings yet.
Rectangle {
    id: panel
    objectName: "title-rating-empty"
    property RatingSheetPalette palette: RatingSheetPalette {}
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: panel.palette.panelFill
    border.color: panel.palette.border

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 6
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "star_border"
            size: 32
            color: "#4A90FF"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Оценок пока нет")
            textFormat: Text.PlainText
            color: panel.palette.primaryText
            font.pixelSize: 15
            font.weight: 700
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Станьте первым, кто оценит тайтл по шкалам.")
            textFormat: Text.PlainText
            color: panel.palette.secondaryText
            font.pixelSize: 13
        }
    }
}
