import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A row's back or forward arrow; without a way to go it keeps its place,
// dimmed, without a shadow, and ignores taps.
AbstractButton {
    id: arrow
    property bool forward: true
    property color accentColor: "#4A90FF"
    property bool compact: false
    property bool canScroll: false

    readonly property real side: arrow.compact ? 28 : 30
    implicitWidth: arrow.side
    implicitHeight: arrow.side
    enabled: arrow.canScroll
    opacity: arrow.canScroll ? 1 : 0.38
    Behavior on opacity { NumberAnimation { duration: 160 } }
    hoverEnabled: true
    ToolTip.visible: arrow.hovered
    ToolTip.text: arrow.forward ? qsTr("Вперёд") : qsTr("Назад")
    Accessible.name: ToolTip.text

    background: Item {
        SoftShadow {
            anchors.fill: parent
            visible: arrow.canScroll
            color: arrow.accentColor
            shadowOpacity: AppColors.dark ? 0.1 : 0.06
            blurRadius: 8
            offsetY: 2
            cornerRadius: arrow.compact ? 9 : 10
        }
        Rectangle {
            anchors.fill: parent
            radius: arrow.compact ? 9 : 10
            border.width: 1
            border.color: Qt.alpha(arrow.accentColor, AppColors.dark ? 0.38 : 0.28)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: Qt.tint(Qt.alpha(AppColors.surface, AppColors.dark ? 0.92 : 0.88),
                                   Qt.alpha(arrow.accentColor, AppColors.dark ? 0.16 : 0.1))
                }
                GradientStop {
                    position: 1
                    color: Qt.alpha(AppColors.card, AppColors.dark ? 0.72 : 0.62)
                }
            }
        }
    }
    contentItem: AppIcon {
        name: arrow.forward ? "chevron_right" : "chevron_left"
        size: arrow.compact ? 18 : 19
        color: arrow.accentColor
    }
    HoverHandler {
        cursorShape: arrow.canScroll ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
