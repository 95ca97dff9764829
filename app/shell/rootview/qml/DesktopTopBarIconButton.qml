import QtQuick
import Quorvinel.Core.Ui

// An icon button of the desktop top bar: a 19 px icon in a 30 × 32 hit
// area with rounded corners and a hover highlight. Without an action it is
// disabled; with a cooldown a press disables it for that long.
Rectangle {
    id: button
    property string icon
    property bool hasAction: true
    property int cooldown: 0  // milliseconds
    property string label
    readonly property bool cooling: cooldownTimer.running
    signal activated()

    enabled: button.hasAction && !button.cooling
    width: 30
    height: 32
    radius: 8
    color: mouse.containsMouse && button.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.09) : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 19
        color: AppColors.surfaceForeground
        opacity: button.enabled ? 0.86 : 0.32
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (!button.enabled)
                return;
            if (button.cooldown > 0)
                cooldownTimer.restart();
            button.activated();
        }
    }
    Timer {
        id: cooldownTimer
        interval: Math.max(1, button.cooldown)
    }
}
