import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Новости друзей": one avatar per friend with a post, newest first, ringed
// while that post is unseen; a progress indicator while the first load runs.
Item {
    id: strip
    required property var stories
    required property bool shown
    signal storyOpened(int index)
    signal feedOpened()

    // Over the app's backdrop the strip sits in a card of its own.
    readonly property bool carded: strip.AppScopes.hasAppBackdrop
    readonly property real pad: strip.carded ? 12 : 0

    visible: strip.shown
    implicitHeight: strip.shown ? header.height + 8 + 98 + 2 * strip.pad : 0

    SoftShadow {
        visible: strip.carded
        anchors.fill: parent
        blurRadius: 10
        cornerRadius: 22
        shadowOpacity: AppColors.dark ? 0.3 : 0.08
        offsetY: 3
    }
    Rectangle {
        objectName: "friendsNewsCard"
        visible: strip.carded
        anchors.fill: parent
        radius: 22
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, 0.5)
    }

    Item {
        id: header
        x: strip.pad
        y: strip.pad
        width: parent.width - 2 * strip.pad
        height: 36
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Новости друзей")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        AbstractButton {
            objectName: "friendsNewsFeedButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth + 16
            implicitHeight: 32
            onClicked: strip.feedOpened()
            contentItem: Row {
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Лента")
                    color: AppColors.primaryText
                    font.weight: Font.Bold
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward"
                    size: 16
                    color: AppColors.primaryText
                }
            }
        }
    }
    AppBusyIndicator {
        objectName: "friendsNewsProgress"
        visible: strip.stories.length === 0
        running: visible
        width: 28
        height: 28
        anchors.horizontalCenter: parent.horizontalCenter
        y: strip.pad + header.height + 8 + 35
    }
    ListView {
        id: storyList
        objectName: "friendsNewsList"
        x: strip.pad
        y: strip.pad + header.height + 8
        width: parent.width - 2 * strip.pad
        height: 98
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        model: strip.stories
        // One handler for all items, so the items need nothing of the strip.
        TapHandler {
            onTapped: (point) => {
                const at = storyList.indexAt(point.position.x + storyList.contentX,
                                             point.position.y + storyList.contentY);
                if (at >= 0) strip.storyOpened(at);
            }
        }
        delegate: Item {
            id: story
            required property var modelData
            objectName: "friendStory-" + story.modelData.friendId
            width: 72
            height: 98
            FriendAvatar {
                id: storyAvatar
                anchors.horizontalCenter: parent.horizontalCenter
                size: 62
                name: story.modelData.name
                avatarUrl: story.modelData.avatarUrl
                framePath: story.modelData.framePath
                decorPath: story.modelData.decorPath
                online: story.modelData.online
                ring: story.modelData.unseen
                ringFrom: story.modelData.ringFrom
                ringTo: story.modelData.ringTo
            }
            Text {
                anchors.top: storyAvatar.bottom
                anchors.topMargin: 8
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: story.modelData.name
                textFormat: Text.PlainText
                color: story.modelData.unseen ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
