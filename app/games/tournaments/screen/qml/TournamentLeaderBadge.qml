import QtQuick
import Quorvinel.Core.Ui

// "ПОБЕДИТЕЛЬ" or "ЛИДЕР СЕЙЧАС" with a premium badge icon.
Rectangle {
    id: badge
    property string label: ""
    // On a light surface the pale gold of the dark panel would not read.
    property bool lightSurface: false
    readonly property color tone: badge.lightSurface ? "#B45309" : "#FFC857"

    objectName: "tournament-leader-badge"

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24
    radius: height / 2
    color: Qt.alpha(badge.tone, badge.lightSurface ? 0.10 : 0.16)
    border.width: 1
    border.color: Qt.alpha(badge.tone, 0.4)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "workspace_premium"
            size: 14
            color: badge.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: badge.label
            color: badge.lightSurface ? "#92400E" : "#FFE3A3"
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 0.6
        }
    }
}
