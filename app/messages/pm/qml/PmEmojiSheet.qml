pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The fifty emoji in ten columns from the window's bottom edge; a tap puts
// one into the composer and closes the sheet.
Popup {
    id: sheet
    objectName: "pmEmojiSheet"

    property var emoji: []
    signal picked(string emoji)

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 480, 480)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // On the bottom edge as it grows: its rows lay out once shown, and a sheet
    // grown below the window was squeezed to fit at its old place.
    bottomMargin: 0
    padding: 12
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    readonly property real cell: (sheet.availableWidth - 9 * 8) / 10

    Grid {
        columns: 10
        rowSpacing: 8
        columnSpacing: 8
        Repeater {
            model: sheet.emoji
            delegate: Rectangle {
                id: cell
                required property string modelData
                required property int index
                objectName: "pmEmoji" + cell.index
                width: sheet.cell
                height: sheet.cell
                radius: 10
                color: cellArea.containsMouse ? Qt.alpha(AppColors.primary, 0.12) : "transparent"
                Text {
                    objectName: "pmEmojiGlyph" + cell.index
                    anchors.centerIn: parent
                    text: cell.modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    // A font without colour glyphs draws them in this ink.
                    color: AppColors.surfaceForeground
                }
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        sheet.close()
                        sheet.picked(cell.modelData)
                    }
                }
            }
        }
    }
}
