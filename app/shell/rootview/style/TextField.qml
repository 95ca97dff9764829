import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A filled field with corners of 16: a 1 px outline-variant border, the
// accent at 1.4 px while focused; hints in the on-surface-variant colour.
Basic.TextField {
    id: control
    color: AppColors.surfaceForeground
    placeholderTextColor: AppColors.surfaceForegroundVariant
    selectionColor: AppColors.selection
    selectedTextColor: AppColors.surfaceForeground
    leftPadding: 14
    rightPadding: 14

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        radius: 16
        color: AppColors.inputFill
        border.width: control.activeFocus ? 1.4 : 1
        border.color: control.activeFocus ? AppColors.primary : AppColors.outlineVariant
    }
}
