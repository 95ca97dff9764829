import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A 42×42 bordered tile with an icon; its tooltip shows on hover only.
FocusableTapCard {
    id: button
    property string icon
    property Component iconView: null
    property var action: null
    property string tooltip
    property bool tinted: false
    property real iconSize: 22

    width: 42
    height: 42
    borderRadius: 12
    focusScale: 1.03
    tapAction: button.action

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: button.tinted ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                             : "transparent"
        border.width: 1
        border.color: button.tinted ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.4)
                                    : AppColors.outlineVariant
    }
    AppIcon {
        anchors.centerIn: parent
        visible: button.iconView === null
        name: button.icon
        size: button.iconSize
        color: button.tinted ? AppColors.primaryText : AppColors.surfaceForeground
    }
    Loader {
        anchors.centerIn: parent
        active: button.iconView !== null
        sourceComponent: button.iconView
    }
    ToolTip.visible: button.hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
}
