import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A text button over the player; disabled without an action.
AbstractButton {
    id: button
    objectName: "watch-room-overlay-button"
    property string iconName
    property string label
    property var pressedAction: null

    enabled: typeof button.pressedAction === "function"
    implicitWidth: Math.min(240, row.implicitWidth + 24)
    implicitHeight: Math.max(44, row.implicitHeight + 20)
    onClicked: button.pressedAction()

    background: Rectangle {
        radius: height / 2
        color: button.enabled ? Qt.rgba(0, 0, 0, button.pressed ? 0.7 : 0.58) : Qt.rgba(0, 0, 0, 0.3)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                name: button.iconName
                size: 18
                color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.54)
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "watch-room-overlay-button-label"
                text: button.label
                textFormat: Text.PlainText
                color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.54)
                font.weight: Font.Bold
                font.pixelSize: 13
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 240 - 24 - 24)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
