pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared

// A link's menu from the window's bottom edge: the title, the address as
// selectable text, then copy, share (when offered) and open in the browser.
// Closing it any other way answers nothing.
Popup {
    id: sheet
    objectName: "chatLinkMenuSheet"

    required property ChatLinkMenuRequest request

    width: Math.min(parent ? parent.width : 560, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // On the bottom edge as it grows: its rows lay out once shown, and a sheet
    // grown below the window was squeezed to fit at its old place.
    bottomMargin: 0
    padding: 0
    topPadding: 16
    bottomPadding: 12
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: sheet.request.finish(-1)

    function choose(action) {
        sheet.request.finish(action)
        sheet.close()
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    Column {
        spacing: 0
        Text {
            visible: sheet.request.title !== ""
            x: 20
            width: sheet.width - 40
            bottomPadding: 8
            topPadding: 4
            text: sheet.request.title
            textFormat: Text.PlainText
            font.weight: Font.Bold
            font.pixelSize: 15
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
        }
        TextEdit {
            objectName: "chatLinkMenuAddress"
            x: 20
            width: sheet.width - 40
            bottomPadding: 12
            text: sheet.request.address
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            font.pixelSize: 13
            color: AppColors.surfaceForegroundVariant
        }
        Repeater {
            model: [
                { action: 0, icon: "link", label: "Копировать ссылку", shown: true },
                { action: 1, icon: "share", label: "Переслать", shown: sheet.request.showShare },
                { action: 2, icon: "open_in_browser", label: "Открыть в браузере", shown: true }
            ]
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "chatLinkMenuAction" + row.modelData.action
                visible: row.modelData.shown
                width: sheet.width
                height: visible ? 48 : 0
                contentItem: Row {
                    spacing: 16
                    leftPadding: 8
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: row.modelData.icon; size: 22; color: AppColors.surfaceForeground }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr(row.modelData.label)
                        font.pixelSize: 15
                        color: AppColors.surfaceForeground
                    }
                }
                onClicked: sheet.choose(row.modelData.action)
            }
        }
    }
}
