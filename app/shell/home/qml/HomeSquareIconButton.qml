import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square header button of the home screen: the icon centred, a tooltip
// when there is a text, one tap target; Tab reaches it and Enter or Space
// presses it.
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
    activeFocusOnTab: button.enabled && button.visible
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            button.tapped();
        }
    }
    FocusRing { shown: button.activeFocus }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: button.tapped()
    }
    ToolTip.visible: hover.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
