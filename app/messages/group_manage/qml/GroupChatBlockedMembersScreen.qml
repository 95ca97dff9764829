pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.GroupManage

// "Заблокированные: {title}": the chat's blocks, "Навсегда" then "На время"
// by their end, each with its details and an unlock button. However it is
// left, the page closes with whether a block was lifted.
Page {
    id: page
    objectName: "groupChatBlockedMembersScreen"
    property real chatId: 0
    property string chatTitle
    signal closed(var result)

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
    StackView.onRemoved: {
        blocked.dispose();
        page.closed(blocked.changedAny);
    }

    GroupChatBlockedMembersScreenState {
        id: blocked
        objectName: "groupChatBlockedState"
        view: page
        chatId: page.chatId
    }

    header: GroupManageTopBar {
        title: AppTexts.fill(qsTr("Заблокированные: {title}"), { title: page.chatTitle })
        refreshVisible: true
        refreshEnabled: !blocked.loading
        onBack: if (page.StackView.view) page.StackView.view.pop()
        onRefresh: blocked.refresh()
    }

    AppBusyIndicator {
        objectName: "groupChatBlockedLoading"
        anchors.centerIn: parent
        visible: blocked.loading
        running: visible
    }
    Text {
        objectName: "groupChatBlockedMessage"
        visible: !blocked.loading && (blocked.hasError || blocked.rows.length === 0)
        anchors.fill: parent
        anchors.margins: blocked.hasError ? 16 : 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // The failure comes as the server or the call wrote it.
        text: blocked.hasError ? qsTr(blocked.errorText) : qsTr("Сейчас в этой беседе нет заблокированных пользователей")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
    }
    AppListView {
        id: list
        objectName: "groupChatBlockedList"
        visible: !blocked.loading && !blocked.hasError && blocked.rows.length > 0
        anchors.fill: parent
        model: blocked.rows
        // Room under the last row (ItemViewEnd for why not a footer).
        bottomMargin: 12
        delegate: Column {
            id: slot
            required property var modelData
            width: list.width
            Text {
                visible: slot.modelData.header !== ""
                width: slot.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 16
                bottomPadding: 8
                text: slot.modelData.header
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: 700
            }
                ItemDelegate {
                    id: row
                    visible: slot.modelData.header === ""
                    width: slot.width
                    padding: 10
                    leftPadding: 16
                    rightPadding: 8
                    Accessible.name: slot.modelData.name
                    Keys.onReturnPressed: row.clicked()
                    onClicked: blocked.openProfile(slot.modelData.userId)
                    // No ids below: the content item is deferred.
                    contentItem: Row {
                        spacing: 12
                        UserAvatarView {
                            anchors.verticalCenter: parent.verticalCenter
                            name: slot.modelData.name
                            photoUrl: slot.modelData.photoUrl
                            framePath: slot.modelData.framePath
                            decorationAvatarPath: slot.modelData.decorationPath
                            radius: 20
                        }
                        Column {
                            width: Math.max(0, row.availableWidth - 60 - 56)
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                text: slot.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Text {
                                width: parent.width
                                text: slot.modelData.details
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }
                        Item {
                            width: 44
                            height: 44
                            anchors.verticalCenter: parent.verticalCenter
                            AppBusyIndicator {
                                objectName: "groupChatUnblockBusy_" + slot.modelData.userId
                                visible: slot.modelData.busy
                                running: visible
                                width: 22
                                height: 22
                                strokeWidth: 2.2
                                anchors.centerIn: parent
                            }
                            ToolButton {
                                objectName: "groupChatUnblock_" + slot.modelData.userId
                                visible: !slot.modelData.busy
                                anchors.centerIn: parent
                                contentItem: AppIcon { name: "lock_open"; size: 22; color: AppColors.primaryText }
                                ToolTip.visible: hovered
                                ToolTip.text: qsTr("Снять блок")
                                Accessible.name: qsTr("Снять блок")
                                onClicked: blocked.unblockUser(slot.modelData.userId)
                            }
                        }
                    }
                }
        }
    }
}
