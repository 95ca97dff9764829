import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.GroupChats

// The newest pinned message above the list, one line; a tap jumps to it, or
// with several pins opens their list.
Rectangle {
    id: bar
    objectName: "groupChatPinnedBar"

    required property GroupChatScreenState chat

    visible: bar.chat.pinnedBarShown
    height: bar.chat.pinnedBarShown ? 40 : 0
    color: AppColors.surface

    AppIcon {
        id: pinIcon
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "push_pin"
        size: 18
        color: AppColors.primaryText
    }

    Text {
        objectName: "groupChatPinnedBarText"
        anchors.left: pinIcon.right
        anchors.leftMargin: 10
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.chat.pinnedBarText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 13
        color: AppColors.surfaceForeground
    }

    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 20
        color: AppColors.surfaceForegroundVariant
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.outlineVariant
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: bar.chat.tapPinnedBar()
    }
}
