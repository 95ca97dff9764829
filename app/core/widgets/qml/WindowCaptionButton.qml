import QtQuick
import Quorvinel.Core.Ui

// A button of the window's own caption bar: 46 × 44, square; the close
// button turns red with a white icon on hover, the others get a faint tint.
Rectangle {
    id: button
    property string icon
    property bool close: false
    property string label
    readonly property bool hovered: mouse.containsMouse
    signal activated()

    implicitWidth: 46
    implicitHeight: 44
    width: implicitWidth
    height: implicitHeight
    color: !button.hovered ? "transparent"
           : (button.close ? Qt.rgba(232 / 255, 17 / 255, 35 / 255, 1) : Qt.alpha(AppColors.surfaceForeground, 0.09))
    Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    AppIcon {
        objectName: "windowCaptionButtonIcon"
        anchors.centerIn: parent
        name: button.icon
        size: 18
        color: button.close && button.hovered ? "white" : Qt.alpha(AppColors.surfaceForeground, 0.82)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
