import QtQuick
import Quorvinel.Core.Ui

// A button of the window's own caption bar: 46 × 44, square; the close
// button turns red with a white icon on hover, the others get a faint tint.
// Tab reaches it, Enter or Space presses it.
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
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            button.activated();
        }
    }
    // Inside: the bar sits at the window's edge.
    FocusRing { shown: button.activeFocus; anchors.margins: 3; radius: 4 }
}
