pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.GroupChats

// The chat's pinned messages, newest first, in a sheet from the bottom
// edge; a row jumps to its message, a moderator's close button unpins it.
Popup {
    id: sheet
    objectName: "groupChatPinsSheet"

    required property GroupChatScreenState chat

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 560, 560)
    height: Math.min(list.contentHeight + 24, (parent ? parent.height : 640) * 0.7)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 12
    bottomPadding: 12
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: SheetGround {
        sheetPopup: sheet
        radius: 20
        plainColor: AppColors.dialog
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: sheet.chat.pinRows
        delegate: Item {
            id: row
            required property var modelData
            required property int index
            objectName: "groupChatPinRow_" + row.index
            width: ListView.view.width
            height: 60

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    sheet.close()
                    sheet.chat.choosePinRow(row.modelData.id)
                }
            }
            AppIcon {
                id: icon
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "push_pin"
                size: 20
                color: AppColors.primaryText
            }
            Column {
                id: texts
                anchors.left: icon.right
                anchors.leftMargin: 14
                anchors.right: row.modelData.canUnpin === true ? unpin.left : parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    spacing: 4
                    Text {
                        objectName: "groupChatPinRowTitle"
                        // One line beside the verified mark, cut before it.
                        width: Math.min(implicitWidth, texts.width - (row.modelData.verified === true ? 20 : 0))
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                    }
                    AppIcon {
                        visible: row.modelData.verified === true
                        name: "verified"
                        size: 16
                        color: AppColors.primaryText
                    }
                }
                Text {
                    width: parent.width
                    text: row.modelData.excerpt
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ToolButton {
                id: unpin
                objectName: "groupChatUnpin_" + row.index
                visible: row.modelData.canUnpin === true
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Открепить")
                onClicked: {
                    sheet.close()
                    if (row.modelData.id > 0)
                        sheet.chat.unpinFromListOf(row.modelData.id)
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 16
                width: parent.width - 32
                height: 1
                color: AppColors.outlineVariant
            }
        }
    }
}
