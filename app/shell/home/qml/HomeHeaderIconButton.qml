import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A round icon button of the home top bar; without an action it is shown
// disabled. (AbstractButton's own `action` is final, hence `tapAction`.)
RoundButton {
    id: button
    property string iconName
    property real side: 40
    property real iconSize: 20
    property string tooltip
    property var tapAction: null
    property color iconColor: "transparent"
    readonly property bool hasAction: typeof button.tapAction === "function"

    width: button.side
    height: button.side
    flat: true
    enabled: button.hasAction
    Accessible.name: button.tooltip
    contentItem: AppIcon {
        name: button.iconName
        size: button.iconSize
        color: !button.hasAction ? Qt.rgba(AppColors.surfaceForegroundVariant.r, AppColors.surfaceForegroundVariant.g,
                                           AppColors.surfaceForegroundVariant.b, 0.42)
               : (button.iconColor.a > 0 ? button.iconColor
                  : Qt.rgba(AppColors.surfaceForegroundVariant.r, AppColors.surfaceForegroundVariant.g,
                            AppColors.surfaceForegroundVariant.b, 0.96))
    }
    onClicked: {
        const action = button.tapAction;
        if (typeof action === "function")
            action();
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hovered && button.tooltip.length > 0
    ToolTip.text: button.tooltip
    ToolTip.delay: 500
}
