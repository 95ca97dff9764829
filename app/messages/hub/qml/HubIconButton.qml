import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A round icon button with a tooltip.
AbstractButton {
    id: button
    property string glyph
    property string tip
    property real size: 40
    property color iconColor: AppColors.surfaceForeground
    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    ToolTip.text: button.tip
    ToolTip.visible: button.hovered && button.tip !== ""
    ToolTip.delay: 400
    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent"
    }
    contentItem: AppIcon {
        name: button.glyph
        size: 22
        color: button.iconColor
    }
}
