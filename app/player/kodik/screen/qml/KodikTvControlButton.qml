import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One TV button: a focusable tile with an icon over a label; without an
// action it is dimmed and takes no focus.
FocusableTapCard {
    id: button
    property string icon
    property string label
    property string tooltip
    property var action: null
    property bool primary: false
    property bool canFocus: true
    // Items that see the keys before the button's own select keys.
    property var keyForwards: []

    readonly property bool enabledButton: typeof button.action === "function"
    width: button.primary ? 100 : 88
    height: 68
    borderRadius: 18
    focusScale: 1.028
    autofocus: false
    tapAction: button.enabledButton && button.canFocus ? button.action : null
    focusable: button.enabledButton && button.canFocus
    activeFocusOnTab: button.focusable
    Keys.forwardTo: button.keyForwards
    opacity: button.enabledButton ? 1 : 0.38

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: button.primary ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.42)
                              : Qt.rgba(1, 1, 1, button.enabledButton ? 0.08 : 0.04)
        border.width: button.primary ? 1.5 : 0
        border.color: AppColors.primary
    }
    Column {
        anchors.centerIn: parent
        width: button.width - 12
        spacing: 4
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.icon
            size: button.primary ? 30 : 26
            color: "white"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 14
            text: button.label
        }
    }
    ToolTip.visible: button.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
