import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The modal bottom sheet of the offline library: a 42 × 4 handle on top,
// then the content; `heightFraction` of the screen tall, or as tall as its
// content (at most 90 %) when 0. Escape and a press outside close it.
Popup {
    id: sheet
    default property alias content: body.data
    property real heightFraction: 0
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(sheet.screenWidth, 720)
    height: sheet.heightFraction > 0 ? sheet.screenHeight * sheet.heightFraction
                                     : Math.min(sheet.screenHeight * 0.9, body.childrenRect.height + 40)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height

    background: SheetGround {
        sheetPopup: sheet
        radius: 24
        plainColor: AppColors.dialog
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 42
        height: 4
        radius: 2
        color: Qt.alpha(AppColors.surfaceForeground, 0.25)
    }
    Item {
        id: body
        x: 16
        y: 26
        width: sheet.width - 32
        height: sheet.height - 26 - 12
    }
}
