import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// The theme's dialog: the dialog colour, corners of 28, no tint; the title
// in the on-surface colour, bold.
Basic.Dialog {
    id: control
    // Takes the keys when it opens, so Escape closes it and Tab stays
    // inside; gives them back when it closes.
    focus: true
    readonly property PopupFocusReturn focusReturn: PopupFocusReturn { popup: control }
    padding: 24

    background: Rectangle {
        color: AppColors.dialog
        radius: 28
    }

    header: Text {
        text: control.title
        visible: control.title !== ""
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
        color: AppColors.surfaceForeground
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }

    footer: DialogButtonBox {
        visible: count > 0
    }
}
