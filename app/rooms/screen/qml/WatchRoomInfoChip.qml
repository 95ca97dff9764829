import QtQuick
import Quorvinel.Core.Ui

// A small pill of the room card: an icon and a label on the dark header.
Rectangle {
    id: chip
    objectName: "watch-room-info-chip"
    property string icon
    property string label

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.08)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            name: chip.icon
            size: 13
            color: Qt.rgba(1, 1, 1, 0.7)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "watch-room-info-chip-label"
            text: chip.label
            textFormat: Text.PlainText
            color: "white"
            font.weight: Font.ExtraBold
            font.pixelSize: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
