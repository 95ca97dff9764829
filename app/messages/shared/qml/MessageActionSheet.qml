pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared

// The same menu as a modal sheet from the window's bottom edge, for a long
// press: the reaction picker, a divider, one row per entry.
Popup {
    id: sheet
    objectName: "messageActionSheet"

    property var entries: []
    property string currentReaction

    signal chosen(string choice)

    function choose(choice) {
        sheet.close()
        sheet.chosen(choice)
    }

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 560, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: (parent ? parent.height - height : 0) + sheetDrag.offset
    // Its own height, also when pulled below the window's edge: a height cut
    // to what still shows would move its top again.
    height: implicitHeight
    // On the bottom edge as it grows: its rows lay out once shown, and a sheet
    // grown below the window was squeezed to fit at its old place. Pulled,
    // it goes below the edge with the pointer.
    bottomMargin: sheetDrag.active ? -1 : 0
    padding: 0
    topPadding: 12
    bottomPadding: 12
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 } }

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    Item {
        implicitWidth: rows.implicitWidth
        implicitHeight: rows.implicitHeight

        // Under the rows, over the whole sheet with its padding: pulled down
        // past half its height, or flung, the sheet goes without a choice.
        Item {
            x: -sheet.leftPadding
            y: -sheet.topPadding
            width: sheet.width
            height: sheet.height
            z: -1
            SheetDragDismiss {
                id: sheetDrag
                objectName: "messageActionSheetDrag"
                sheetPopup: sheet
            }
        }

        Column {
            id: rows
            spacing: 0
            ReactionPicker {
                anchors.horizontalCenter: parent.horizontalCenter
                current: sheet.currentReaction
                onPicked: (key) => sheet.choose("react:" + key)
            }
            Rectangle {
                width: sheet.width
                height: 1
                color: AppColors.outlineVariant
            }
            Repeater {
                model: sheet.entries
                delegate: ItemDelegate {
                    id: tile
                    required property var modelData
                    objectName: "messageSheetEntry_" + tile.modelData.key
                    width: sheet.width
                    height: 52
                    // The style's own row background is light: rows take the panel's colour.
                    background: Rectangle { color: tile.hovered || tile.down ? Qt.alpha(AppColors.surfaceForeground, 0.08) : "transparent" }
                    contentItem: Row {
                        spacing: 16
                        leftPadding: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: tile.modelData.icon
                            size: 22
                            color: tile.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                        }
                        Text {
                            objectName: "messageSheetEntryLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            color: tile.modelData.destructive ? AppColors.error : AppColors.surfaceForeground
                        }
                    }
                    onClicked: sheet.choose(tile.modelData.key)
                }
            }
        }
    }
}
