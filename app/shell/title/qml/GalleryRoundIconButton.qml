import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The viewer's round overlay button.
AbstractButton {
    id: button
    property string iconName
    property real iconSize: 26

    implicitWidth: 46
    implicitHeight: 46
    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(0, 0, 0, button.pressed ? 0.6 : 0.46)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    contentItem: AppIcon {
        name: button.iconName
        size: button.iconSize
        color: "white"
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
