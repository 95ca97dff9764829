import QtQuick
import Quorvinel.Core.Ui

// The face of the control bar's speed and quality menus.
Rectangle {
    id: pill
    objectName: "watch-room-control-pill"
    property string label
    property string icon

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 14
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.16)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon {
            name: pill.icon
            size: 15
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: pill.label
            textFormat: Text.PlainText
            color: "white"
            font.weight: Font.ExtraBold
            font.pixelSize: 13
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
