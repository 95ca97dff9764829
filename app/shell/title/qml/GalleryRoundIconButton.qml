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
        color: Qt.rgba(0, 0, 0, 0.46)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        // The press's ripple: the circle lightens and fades back.
        Rectangle {
            objectName: "gallery-round-button-ripple"
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, button.pressed ? 0.16 : 0)
            Behavior on color {
                ColorAnimation { duration: 200 }
            }
        }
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
