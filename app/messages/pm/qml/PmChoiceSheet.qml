pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A modal sheet from the window's bottom edge with one row per entry
// {answer, label, subtitle, icon}; a row closes it with its answer, a tap
// outside closes it with none. Destroys itself once closed.
Popup {
    id: sheet

    property var entries: []

    signal chosen(string answer)

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 560, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 12
    bottomPadding: 8
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: sheet.destroy()

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    Column {
        Repeater {
            model: sheet.entries
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "pmChoice_" + row.modelData.answer
                width: sheet.width
                height: row.modelData.subtitle ? 64 : 52
                contentItem: Row {
                    spacing: 16
                    leftPadding: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 22
                        color: AppColors.surfaceForeground
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            color: AppColors.surfaceForeground
                        }
                        Text {
                            visible: !!row.modelData.subtitle
                            text: row.modelData.subtitle || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                onClicked: {
                    const answer = row.modelData.answer
                    sheet.chosen(answer)
                    sheet.close()
                }
            }
        }
    }
}
