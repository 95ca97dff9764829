import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A round icon button of the game panel with a tooltip; a disabled one has
// no fill or border and the plain pointer.
Rectangle {
    id: button
    property var pal
    property string icon
    property string tooltip
    property real size: 38
    signal activated()

    width: button.size
    height: button.size
    radius: button.size / 2
    color: !button.enabled ? "transparent"
         : mouse.pressed ? Qt.alpha(button.pal.accent, 0.24)
         : mouse.containsMouse || button.activeFocus ? Qt.alpha(button.pal.accent, 0.16) : button.pal.tileFill
    border.width: button.enabled ? 1 : 0
    border.color: button.pal.tileBorder
    opacity: button.enabled ? 1 : 0.42
    activeFocusOnTab: button.enabled
    Accessible.role: Accessible.Button
    Accessible.name: button.tooltip
    Keys.onReturnPressed: button.activated()
    Keys.onEnterPressed: button.activated()
    Keys.onSpacePressed: button.activated()

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: button.size * 0.52
        color: button.pal.textPrimary
    }
    FocusRing { shown: button.activeFocus }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.activated()
    }
    ToolTip.visible: mouse.containsMouse && button.tooltip !== ""
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
