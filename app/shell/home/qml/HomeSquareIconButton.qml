import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square header button of the home screen: the icon centred, a tooltip
// when there is a text, one tap target.
Rectangle {
    id: button
    property string icon: ""
    property string tooltip: ""
    property real side: 40
    property color iconColor: AppColors.surfaceForeground
    property real iconSize: button.side > 38 ? 20 : 18
    signal tapped()

    width: button.side
    height: button.side
    radius: !isFinite(button.side) || button.side > 38 ? 15 : 14
    color: tap.pressed ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
                       : hover.hovered ? AppColors.surfaceNeutral : "transparent"
    border.width: 1
    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.22)

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: button.iconColor
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: button.tapped()
    }
    ToolTip.visible: hover.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
