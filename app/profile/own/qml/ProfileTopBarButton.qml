import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square top bar button: the icon centred, the label (translated) as its
// tooltip.
Rectangle {
    id: button
    property string icon
    property string label
    property var action: null
    property color iconColor: AppColors.surfaceForeground
    // Set by a host that draws its own button through this one.
    property var host: null

    implicitWidth: 40
    implicitHeight: 40
    radius: 12
    color: hover.hovered ? Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                                   AppColors.surfaceForeground.b, 0.10)
                         : Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.7)
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 22
        color: button.iconColor
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: {
            const action = button.action;
            if (typeof action === "function") action();
        }
    }
    ToolTip.visible: hover.hovered && button.label !== ""
    ToolTip.text: qsTr(button.label)
}
