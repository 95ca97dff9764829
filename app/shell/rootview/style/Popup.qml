pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// A popup on the dialog colour with corners of 16 and an outline.
Basic.Popup {
    id: control
    // Takes the keys when it opens, so Escape closes it and Tab stays
    // inside; gives them back when it closes.
    focus: true
    readonly property PopupFocusReturn focusReturn: PopupFocusReturn { popup: control }
    background: Rectangle {
        color: AppColors.dialog
        radius: 16
        border.width: 1
        border.color: AppColors.outlineVariant
    }
    // The modal sheets' barrier: lighter over the app backdrop, so its
    // picture still shows around the sheet, else black at 0.5 (Basic's own
    // dim took the palette, which a popup made on demand under the window's
    // content has not yet).
    T.Overlay.modal: SheetBarrier {
        sheetPopup: control
    }
    T.Overlay.modeless: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.12)
    }
}
