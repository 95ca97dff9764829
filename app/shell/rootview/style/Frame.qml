import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A frame: an outline-variant border with corners of 12.
Basic.Frame {
    id: control
    background: Rectangle {
        color: "transparent"
        radius: 12
        border.color: AppColors.outlineVariant
    }
}
