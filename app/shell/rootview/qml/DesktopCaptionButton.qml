import QtQuick
import Quorvinel.Core.Ui

// One window button: 46 × 44, icon 18; hovered it tints, the close button
// turns red with a white icon. A press anywhere in the box triggers it.
Rectangle {
    id: button
    property string icon
    property bool isClose: false
    property string label
    readonly property bool hovered: mouse.containsMouse
    readonly property color foreground: AppColors.surfaceForeground
    signal activated()

    width: 46
    height: 44
    color: !button.hovered ? "transparent"
                           : (button.isClose ? "#E81123" : Qt.alpha(button.foreground, 0.09))
    Behavior on color { ColorAnimation { duration: 120 } }
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    AppIcon {
        objectName: "desktopCaptionIcon"
        anchors.centerIn: parent
        name: button.icon
        size: 18
        color: button.hovered && button.isClose ? "white" : Qt.alpha(button.foreground, 0.82)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: button.activated()
    }
}
