import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Posts
import Quorvinel.Social.Post

// One comment of the post page, a top-level one or a reply.
Item {
    id: cardRoot
    property var comment: ({})
    property bool reply: false
    property UserPostScreenState pageState: null
    readonly property color authorColor: cardRoot.comment.groupColor ? cardRoot.comment.groupColor : AppColors.primary
    objectName: "user-post-comment-" + cardRoot.comment.id
    implicitHeight: body.height + 16

    Rectangle {
        visible: cardRoot.reply
        x: -10
        width: 2
        height: parent.height
        radius: 1
        color: Qt.alpha(AppColors.primary, 0.28)
    }
    Rectangle {
        anchors.fill: parent
        radius: cardRoot.reply ? 14 : 18
        color: AppColors.card
        border.color: AppColors.outlineVariant
    }
    Row {
        id: body
        x: 10
        y: 8
        width: cardRoot.width - 20
        spacing: 10
        UserAvatarView {
            objectName: "user-post-comment-avatar-" + cardRoot.comment.id
            member: cardRoot.comment.avatar
            radius: cardRoot.reply ? 16 : 19
            fallbackColor: Qt.alpha(cardRoot.authorColor, 0.14)
            letterColor: cardRoot.authorColor
        }
        Column {
            width: body.width - 60
            spacing: 5
            Item {
                width: parent.width
                height: nameText.height
                Text {
                    id: nameText
                    width: parent.width - dateText.width - 8
                    text: cardRoot.comment.authorName
                    textFormat: Text.PlainText
                    color: cardRoot.authorColor
                    font.bold: true
                    font.pixelSize: cardRoot.reply ? 13 : 14
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    id: dateText
                    anchors.right: parent.right
                    text: cardRoot.comment.dateLabel
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
            }
            Flow {
                width: parent.width
                spacing: 7
                UserGroupBadge { groupTitle: cardRoot.comment.groupLabel; badgeColor: cardRoot.authorColor; fontSize: 11.2 }
                Text {
                    visible: cardRoot.comment.postAuthor === true
                    text: qsTr("Автор")
                    textFormat: Text.PlainText
                    color: AppColors.primaryText
                    font.pixelSize: 12
                    font.bold: true
                }
                Text {
                    visible: cardRoot.comment.edited === true
                    text: qsTr("изменено")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
                ToolButton {
                    objectName: "user-post-comment-report-" + cardRoot.comment.id
                    visible: cardRoot.comment.canReport === true
                    width: 24
                    height: 24
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Пожаловаться")
                    contentItem: AppIcon { name: "flag"; size: 16; color: AppColors.surfaceForegroundVariant }
                    onClicked: if (cardRoot.pageState) cardRoot.pageState.reportComment(cardRoot.comment.id)
                }
                ToolButton {
                    objectName: "user-post-comment-actions-" + cardRoot.comment.id
                    visible: cardRoot.comment.canEdit === true || cardRoot.comment.canDelete === true
                    enabled: cardRoot.comment.busy !== true
                    width: 24
                    height: 24
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Действия")
                    contentItem: AppIcon { name: "more_vert"; size: 16; color: AppColors.surfaceForegroundVariant }
                    onClicked: actionsMenu.open()
                    Menu {
                        id: actionsMenu
                        // Only what the server lets this comment do; a hidden
                        // item takes no room in the menu.
                        MenuItem {
                            objectName: "user-post-comment-edit-" + cardRoot.comment.id
                            text: qsTr("Редактировать")
                            visible: cardRoot.comment.canEdit === true
                            height: visible ? implicitHeight : 0
                            onTriggered: if (cardRoot.pageState) cardRoot.pageState.editComment(cardRoot.comment.id)
                        }
                        MenuItem {
                            objectName: "user-post-comment-delete-" + cardRoot.comment.id
                            text: qsTr("Удалить")
                            visible: cardRoot.comment.canDelete === true
                            height: visible ? implicitHeight : 0
                            onTriggered: if (cardRoot.pageState) cardRoot.pageState.deleteComment(cardRoot.comment.id)
                        }
                    }
                }
            }
            BbcodeText {
                width: parent.width
                text: cardRoot.comment.text
                color: AppColors.surfaceForeground
                font.pixelSize: cardRoot.reply ? 13 : 14
                linkTapAction: function(link) { ExternalLinks.open(cardRoot, link); }
            }
            ToolButton {
                objectName: "user-post-comment-reply-" + cardRoot.comment.id
                contentItem: Row {
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "reply"
                        size: 16
                        color: AppColors.primaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Ответить")
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 13
                    }
                }
                onClicked: if (cardRoot.pageState) cardRoot.pageState.startReply(cardRoot.comment.id)
            }
        }
    }
}
