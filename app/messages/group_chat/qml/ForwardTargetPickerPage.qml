pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Downloads
import Quorvinel.GroupChats

// Where a forwarded message goes, over the whole window: the own saved
// messages, then the group chats, then the personal dialogs. Answers a map
// of group, id and title, or nothing on the way back.
Popup {
    id: page
    objectName: "forwardTargetPickerPage"

    property bool answered: false
    signal finished(var target)

    function choose(row) {
        page.answered = true
        page.close()
        page.finished({ "group": row.group === true, "id": row.id, "title": row.rawTitle !== undefined ? row.rawTitle : row.title })
    }

    parent: Overlay.overlay
    width: parent ? parent.width : 480
    height: parent ? parent.height : 640
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (!page.answered) page.finished(null)

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    ForwardTargetPickerState { id: picker }

    Rectangle {
        id: topBar
        width: parent.width
        height: 56
        color: AppColors.surface
        ToolButton {
            id: back
            objectName: "forwardPickerBack"
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: page.close()
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Переслать…")
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppColors.surfaceForeground
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            DownloadsIndicator { anchors.verticalCenter: parent.verticalCenter }
            ToolButton {
                objectName: "forwardPickerRefresh"
                enabled: !picker.loading
                contentItem: AppIcon { name: "refresh"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Обновить")
                onClicked: picker.refresh()
            }
        }
    }

    Item {
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: picker.loading
            running: visible
        }

        Text {
            objectName: "forwardPickerError"
            anchors.fill: parent
            anchors.margins: 16
            visible: !picker.loading && picker.error !== ""
            text: picker.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppColors.surfaceForeground
        }

        Flickable {
            anchors.fill: parent
            visible: !picker.loading && picker.error === ""
            contentHeight: column.implicitHeight
            clip: true

            Column {
                id: column
                width: parent.width

                TargetRow {
                    visible: picker.hasOwnEntry
                    width: parent.width
                    modelData: picker.ownRow
                }
                Rectangle {
                    visible: picker.hasOwnEntry
                    width: parent.width
                    height: 1
                    color: AppColors.outlineVariant
                }

                Text {
                    objectName: "forwardPickerChatsHeader"
                    visible: picker.chatRows.length > 0
                    leftPadding: 16
                    topPadding: 12
                    bottomPadding: 6
                    text: qsTr("Беседы")
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Repeater {
                    model: picker.chatRows
                    delegate: TargetRow { width: column.width }
                }

                Text {
                    objectName: "forwardPickerDialogsHeader"
                    visible: picker.dialogRows.length > 0
                    leftPadding: 16
                    topPadding: 12
                    bottomPadding: 6
                    text: qsTr("Диалоги")
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Repeater {
                    model: picker.dialogRows
                    delegate: TargetRow { width: column.width }
                }
            }
        }
    }

    component TargetRow: ItemDelegate {
        id: target
        required property var modelData
        readonly property var row: target.modelData || ({})
        objectName: "forwardTarget_" + (target.row.group === true ? "group_" : "pm_") + target.row.id
        height: 60
        onClicked: page.choose(target.row)
        contentItem: Row {
            spacing: 12
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                name: target.row.letter || "?"
                photoUrl: target.row.avatarUrl || ""
                decorationAvatarPath: target.row.decorationPath || ""
                framePath: target.row.framePath || ""
                radius: 20
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: target.width - 80
                Text {
                    width: parent.width
                    text: target.row.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: target.row.subtitle || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
}
