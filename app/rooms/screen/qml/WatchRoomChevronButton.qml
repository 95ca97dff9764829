import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One arrow of the episode switcher; dimmed and inert when disabled.
AbstractButton {
    id: button
    objectName: "watch-room-chevron-button"
    property string iconName: "chevron_left"

    implicitWidth: 38
    implicitHeight: 44
    padding: 0
    opacity: button.enabled ? 1 : 0.38
    hoverEnabled: button.enabled

    background: Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: button.pressed ? Qt.rgba(1, 1, 1, 0.16) : button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    contentItem: AppIcon {
        name: button.iconName
        size: 25
        color: button.enabled ? "white" : Qt.rgba(1, 1, 1, 0.54)
    }
    HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
