pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Starts

// "Заблокированные пользователи": whom the user blocked in personal
// messages, newest first; each row lifts its block, a tap opens the profile.
Page {
    id: page
    objectName: "pmBlockedUsersScreen"
    readonly property PmBlockedUsersScreenState screenState: blocked

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    PmBlockedUsersScreenState {
        id: blocked
        objectName: "pmBlockedUsersState"
        onToastRequested: (text) => AppToast.showText(page, text)
    }
    Component.onDestruction: blocked.dispose()

    header: Rectangle {
        implicitHeight: 56
        color: AppColors.surface
        ToolButton {
            id: backButton
            objectName: "pmBlockedUsersBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Назад")
            onClicked: if (page.StackView.view) page.StackView.view.pop()
        }
        Text {
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: refresh.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Заблокированные пользователи")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 19
            font.weight: Font.Black
        }
        ToolButton {
            id: refresh
            objectName: "pmBlockedUsersRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            enabled: !blocked.loading
            contentItem: AppIcon {
                name: "refresh"
                size: 22
                color: refresh.enabled ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Обновить")
            onClicked: blocked.reload()
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.outlineVariant }
    }

    AppBusyIndicator {
        objectName: "pmBlockedUsersLoading"
        anchors.centerIn: parent
        visible: blocked.loading
        running: visible
    }

    Text {
        objectName: "pmBlockedUsersError"
        anchors.fill: parent
        anchors.margins: 16
        visible: !blocked.loading && blocked.hasError
        text: qsTr(blocked.error)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: AppColors.surfaceForeground
        font.pixelSize: 14
    }

    Text {
        objectName: "pmBlockedUsersEmpty"
        anchors.fill: parent
        anchors.margins: 20
        visible: !blocked.loading && !blocked.hasError && list.count === 0
        text: qsTr("Чёрный список пуст")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }

    ListView {
        id: list
        objectName: "pmBlockedUsersList"
        anchors.fill: parent
        visible: !blocked.loading && !blocked.hasError
        clip: true
        model: blocked.rows
        keyNavigationEnabled: true
        ScrollBar.vertical: AppScrollBar {}
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "pmBlockedUser_" + row.modelData.userId
            width: ListView.view.width
            height: 68
            onClicked: blocked.openProfileFromView(row.modelData.userId)
            Keys.onReturnPressed: row.clicked()
            Keys.onEnterPressed: row.clicked()
            Item {
                anchors.fill: parent
                anchors.leftMargin: row.leftPadding
                anchors.rightMargin: row.rightPadding
                UserAvatarView {
                    id: avatar
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    frameExtra: 7
                    name: row.modelData.placeholderName
                    photoUrl: row.modelData.photoUrl
                    framePath: row.modelData.framePath
                    decorationAvatarPath: row.modelData.decorationPath
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        width: parent.width
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        width: parent.width
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    AppBusyIndicator {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        visible: row.modelData.unblocking
                        running: visible
                    }
                    ToolButton {
                        objectName: "pmUnblock_" + row.modelData.userId
                        anchors.fill: parent
                        visible: !row.modelData.unblocking
                        contentItem: AppIcon { name: "lock_open"; size: 22; color: AppColors.surfaceForeground }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Снять блок")
                        onClicked: blocked.unblockFromView(row.modelData.userId)
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                visible: row.index < list.count - 1
                color: AppColors.outlineVariant
            }
        }
    }
}
