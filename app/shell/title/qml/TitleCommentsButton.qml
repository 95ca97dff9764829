import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app bar's comments button: accent-tinted square with a chat bubble.
AbstractButton {
    id: button
    property string tooltipText
    property color accent: "#4A90FF"
    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    ToolTip.text: button.tooltipText
    ToolTip.visible: button.hovered && button.tooltipText.length > 0
    background: Rectangle {
        radius: 10
        color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.10)
        border.color: Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.24)
    }
    contentItem: AppIcon {
        name: "chat_bubble_outline"
        size: 20
        color: button.accent
    }
}
