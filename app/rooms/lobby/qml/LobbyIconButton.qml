import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A 52 × 52 rounded square with an icon and a tooltip.
Rectangle {
    id: button
    property string icon
    property string tooltip
    signal activated()

    implicitWidth: 52
    implicitHeight: 52
    radius: 16
    color: hover.hovered ? (AppColors.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.1))
                         : (AppColors.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05))

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 23
        color: AppColors.dark ? "white" : "#1c1f26"
    }
    ToolTip.visible: hover.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: button.activated() }
}
