import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Opens the franchise's watch order.
AbstractButton {
    id: button
    objectName: "anime-watch-order-button"
    property color accentColor: "#4A90FF"
    implicitHeight: 42
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Порядок просмотра")
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    background: Rectangle {
        radius: 20
        color: Qt.alpha(button.accentColor, button.hovered ? 0.2 : 0.14)
        border.width: 1
        border.color: Qt.alpha(button.accentColor, 0.3)
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                name: "history"
                size: 16
                color: button.accentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Порядок просмотра")
                color: button.accentColor
                font.pixelSize: 14
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
            AppIcon {
                name: "chevron_right"
                size: 18
                color: button.accentColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
