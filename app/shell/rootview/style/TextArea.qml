import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// Text selection in the accent at the theme's opacity.
Basic.TextArea {
    color: AppColors.surfaceForeground
    placeholderTextColor: AppColors.surfaceForegroundVariant
    selectionColor: AppColors.selection
    selectedTextColor: AppColors.surfaceForeground
}
