import QtQuick
import Quorvinel.Core.Ui

// "ПОБЕДИТЕЛЬ" or "ЛИДЕР СЕЙЧАС" with a premium badge icon.
Rectangle {
    id: badge
    property string label: ""

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24
    radius: height / 2
    color: Qt.rgba(1, 0.78, 0.34, 0.16)
    border.width: 1
    border.color: Qt.rgba(1, 0.78, 0.34, 0.4)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "workspace_premium"
            size: 14
            color: "#FFC857"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: badge.label
            color: "#FFE3A3"
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 0.6
        }
    }
}
