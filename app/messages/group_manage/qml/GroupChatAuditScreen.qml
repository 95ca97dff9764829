pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// "История: {title}": who did what in the chat, one row per entry in the
// server's order; refresh while no load runs.
Page {
    id: page
    objectName: "groupChatAuditScreen"
    property real chatId: 0
    property string chatTitle

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
    StackView.onRemoved: audit.dispose()

    GroupChatAuditScreenState {
        id: audit
        objectName: "groupChatAuditState"
        view: page
        chatId: page.chatId
    }

    header: GroupManageTopBar {
        title: AppTexts.fill(qsTr("История: {title}"), { title: page.chatTitle })
        refreshVisible: true
        refreshEnabled: !audit.loading
        onBack: if (page.StackView.view) page.StackView.view.pop()
        onRefresh: audit.refresh()
    }

    AppBusyIndicator {
        objectName: "groupChatAuditLoading"
        anchors.centerIn: parent
        visible: audit.loading
        running: visible
    }
    Text {
        objectName: "groupChatAuditError"
        visible: !audit.loading && audit.hasError
        anchors.fill: parent
        anchors.margins: 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // The failure comes as the server or the call wrote it.
        text: qsTr(audit.errorText)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
    }
    AppListView {
        id: list
        objectName: "groupChatAuditList"
        visible: !audit.loading && !audit.hasError
        anchors.fill: parent
        model: audit.rows
        delegate: Column {
            id: entry
            required property var modelData
            width: list.width
            Column {
                width: parent.width
                padding: 12
                leftPadding: 16
                spacing: 2
                Text {
                    width: entry.width - 32
                    text: entry.modelData.headline
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                }
                Text {
                    width: entry.width - 32
                    text: entry.modelData.when
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        }
    }
}
