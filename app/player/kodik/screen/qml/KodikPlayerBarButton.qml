import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square button of the player's bottom bar: a tap hands focus back to the
// player frame, then runs the action; without an action it is dimmed.
Item {
    id: button
    property string icon
    property var action: null
    property string tooltip
    property real size: 40
    property bool primary: false
    // Called before the action (the screen's focusPlayerFrame).
    property var beforeAction: null

    readonly property bool enabledButton: typeof button.action === "function"
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: button.primary ? AppColors.primary
             : (hover.hovered && button.enabledButton ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.06))
        border.width: button.primary ? 1 : 0
        border.color: Qt.lighter(AppColors.primary, 1.3)
    }
    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: button.size >= 46 ? 26 : 22
        color: "white"
        opacity: button.enabledButton ? 1 : 0.38
    }
    HoverHandler {
        id: hover
        enabled: button.enabledButton
        cursorShape: button.enabledButton ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: button.enabledButton
        onTapped: {
            const before = button.beforeAction
            if (typeof before === "function") before()
            const act = button.action
            if (typeof act === "function") act()
        }
    }
    ToolTip.visible: hover.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
