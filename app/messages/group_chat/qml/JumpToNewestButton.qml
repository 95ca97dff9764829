import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.GroupChats

// The way back to the newest messages while reading older ones: the unread
// count (or "К новым") and an arrow towards the newest end of the list.
Rectangle {
    id: button
    objectName: "groupChatJumpToNewest"

    required property GroupChatScreenState chat

    visible: button.chat.jumpButtonShown
    width: pill.width + 8
    height: pill.height + 8
    radius: height / 2
    color: Qt.alpha(AppColors.surface, 0.92)
    border.color: AppColors.outlineVariant

    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: content.implicitWidth + 24
        height: 34
        radius: 17
        color: button.chat.jumpButtonStrong ? AppColors.primary : AppColors.primaryContainer

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            Text {
                objectName: "groupChatJumpLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: button.chat.jumpButtonLabel
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Bold
                color: button.chat.jumpButtonStrong ? AppColors.primaryForeground : AppColors.surfaceForeground
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.chat.messageListReversed ? "arrow_downward" : "arrow_upward"
                size: 18
                color: button.chat.jumpButtonStrong ? AppColors.primaryForeground : AppColors.surfaceForeground
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.chat.jumpToNewestFromView()
    }
}
