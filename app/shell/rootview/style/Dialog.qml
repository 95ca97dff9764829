import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's dialog: the dialog colour, corners of 28, no tint.
Basic.Dialog {
    id: control
    padding: 24

    background: Rectangle {
        color: AppColors.dialog
        radius: 28
    }
}
