pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A tumbler's rows in the on-surface colour, the focused one in the accent.
Basic.Tumbler {
    id: control
    delegate: Text {
        required property var modelData
        required property int index
        text: modelData
        color: control.visualFocus ? AppColors.primaryText : AppColors.surfaceForeground
        font: control.font
        // The far rows fade, never below what still reads.
        opacity: Math.max(0.55, 1.0 - Math.abs(Tumbler.displacement) / (control.visibleItemCount / 2))
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
