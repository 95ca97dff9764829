import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A square icon button of the profile header whose tooltip is its label;
// without an action it is inert.
Rectangle {
    id: action
    property string icon
    property string label
    property color iconColor: action.accent ? AppColors.primaryForeground : AppColors.surfaceForeground
    property var tapAction: null
    property bool accent: false
    property bool compact: false

    implicitWidth: action.compact ? 34 : 38
    implicitHeight: implicitWidth
    radius: 12
    color: action.accent ? AppColors.primary : Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g,
                                                        AppColors.surfaceNeutral.b, 0.7)
    opacity: action.tapAction ? 1 : 0.85
    Accessible.name: action.label

    AppIcon {
        anchors.centerIn: parent
        name: action.icon
        size: action.compact ? 18 : 20
        color: action.iconColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: action.tapAction !== null
        cursorShape: action.tapAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            const tap = action.tapAction;
            if (tap) tap();
        }
    }
    ToolTip.visible: area.containsMouse && action.label !== ""
    ToolTip.text: action.label
}
