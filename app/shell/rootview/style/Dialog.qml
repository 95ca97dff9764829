import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The theme's dialog: the dialog colour, corners of 28, no tint; the title
// in the on-surface colour, bold. Made on the template, as Basic's is: a
// Basic dialog would still build its own title and button box under these.
T.Dialog {
    id: control
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    // Takes the keys when it opens, so Escape closes it and Tab stays
    // inside; gives them back when it closes.
    focus: true
    readonly property PopupFocusReturn focusReturn: PopupFocusReturn { popup: control }
    padding: 24

    background: Rectangle {
        color: AppColors.dialog
        radius: 28
    }

    // The title in a box of its own: the header's implicit height is read
    // inside the dialog's, and a text laid out on that first read looped.
    header: Item {
        visible: control.title !== ""
        implicitWidth: titleText.implicitWidth
        implicitHeight: titleText.implicitHeight
        Text {
            id: titleText
            width: parent.width
            text: control.title
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
            color: AppColors.surfaceForeground
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
        }
    }

    footer: DialogButtonBox {
        visible: count > 0
    }

    // Basic's dims, black, without its palette (not yet there for a dialog
    // made on demand under the window's content).
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    T.Overlay.modeless: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.12)
    }
}
