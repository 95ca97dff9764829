import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A tab: the selected label in the on-surface colour at weight 700 over an
// accent indicator, the others on-surface-variant at weight 500.
Basic.TabButton {
    id: control
    font.weight: control.checked ? Font.Bold : Font.Medium
    palette.windowText: control.checked ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
    palette.brightText: AppColors.surfaceForeground
    palette.buttonText: control.checked ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant

    background: Item {
        implicitHeight: 44
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
        Rectangle {
            visible: control.checked
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3
            color: AppColors.primary
        }
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
