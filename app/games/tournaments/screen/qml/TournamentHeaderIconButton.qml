import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square icon button; without an action it is disabled with the plain
// cursor. The tooltip shows when given, with or without an action.
Rectangle {
    id: button
    property string icon
    property bool hasAction: true
    property string tooltip
    property real side: 42
    signal activated()

    width: button.side
    height: button.side
    radius: 12
    color: tapArea.containsMouse && button.hasAction ? Qt.alpha(AppColors.primary, 0.12) : "transparent"
    opacity: button.hasAction ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: button.tooltip
    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 22
        color: AppColors.surfaceForeground
    }
    MouseArea {
        id: tapArea
        objectName: "tournament-header-icon-button-tap"
        anchors.fill: parent
        enabled: button.hasAction
        hoverEnabled: true
        cursorShape: button.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: button.activated()
    }
    // The tooltip speaks for a disabled button too, so hover is read apart
    // from the disabled tap area.
    HoverHandler {
        id: hover
    }
    readonly property bool tooltipShown: hover.hovered && button.tooltip !== ""
    ToolTip.visible: button.tooltipShown
    ToolTip.text: button.tooltip
}
