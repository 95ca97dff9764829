import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// A flat icon button of the desktop top bar: 32 × 30 with a hover tint.
// Without an action it is disabled; with a cooldown a press locks it for
// that long, so its action runs at most once per cooldown. Tab reaches it,
// Enter or Space presses it.
Item {
    id: button
    property string icon
    property bool hasAction: true
    property int cooldown: 0  // milliseconds
    property string label
    readonly property bool cooling: buttonState.coolingDown
    readonly property bool hovered: mouse.containsMouse
    readonly property bool active: buttonState.enabled
    signal activated()

    enabled: buttonState.enabled
    implicitWidth: 32 + 2 * 2
    implicitHeight: 30
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    CooldownIconButtonState {
        id: buttonState
        hasAction: button.hasAction
        cooldown: button.cooldown
    }

    Rectangle {
        id: box
        objectName: "cooldownIconButtonBox"
        x: 2
        width: 32
        height: 30
        radius: 10
        color: button.hovered && button.active ? Qt.alpha(AppColors.primary, 0.11) : "transparent"
        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.Linear } }
        AppIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 19
            color: Qt.alpha(AppColors.surfaceForeground, button.active ? 0.86 : 0.26)
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: box
        hoverEnabled: true
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (buttonState.press())
                button.activated();
        }
    }
    activeFocusOnTab: button.enabled
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            if (buttonState.press())
                button.activated();
        }
    }
    FocusRing { shape: box; shown: button.activeFocus }
}
