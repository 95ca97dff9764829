pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Posts
import Quorvinel.Social.Feed
import Quorvinel.Social.Post

// The page of one post: the post with its actions, its comments in threads
// of one level and the comment box under the list.
Rectangle {
    id: page
    objectName: "userPostScreen"
    // A UserPost.
    property var post
    property bool focusComments: false
    // The item on the navigator that closes with this page (a loader page
    // that shows it inside itself hands itself over).
    property Item pageHost: page
    readonly property UserPostScreenState postState: postModel
    readonly property var card: postModel.card
    color: AppColors.pageBackground

    UserPostScreenState {
        id: postModel
        view: page
        post: page.post
        focusComments: page.focusComments
        onCommentFocusRequested: composerField.forceActiveFocus()
        onFinished: {
            const stack = page.pageHost.StackView.view;
            if (stack)
                stack.pop();
        }
    }

    Keys.onEscapePressed: postModel.closeWithResult()
    Keys.onBackPressed: postModel.closeWithResult()

    Rectangle {
        id: topBar
        width: parent.width
        height: 56
        color: AppColors.surface
        ToolButton {
            id: backButton
            objectName: "userPostBack"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: postModel.closeWithResult()
        }
        Text {
            anchors { left: backButton.right; leftMargin: 8; right: actions.left; verticalCenter: parent.verticalCenter }
            text: postModel.pageTitle
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        Row {
            id: actions
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            BusyIndicator {
                visible: postModel.reloadingPost
                running: visible
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
            }
            ToolButton {
                objectName: "userPostReport"
                visible: postModel.canReport
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Пожаловаться")
                contentItem: AppIcon { name: "flag"; size: 22; color: AppColors.surfaceForeground }
                onClicked: postModel.reportPost()
            }
            ToolButton {
                objectName: "userPostEdit"
                visible: postModel.canEditPost
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Редактировать")
                contentItem: AppIcon { name: "edit"; size: 22; color: AppColors.surfaceForeground }
                onClicked: postModel.editPost()
            }
            ToolButton {
                objectName: "userPostDelete"
                visible: postModel.canDeletePost
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Удалить")
                contentItem: AppIcon { name: postModel.deletingPost ? "hourglass_empty" : "delete"; size: 22; color: AppColors.surfaceForeground }
                onClicked: if (!postModel.deletingPost) postModel.deletePost()
            }
        }
    }

    Flickable {
        id: body
        objectName: "userPostBody"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: composer.top }
        contentHeight: content.height + 32
        clip: true
        onDragEnded: if (body.contentY < -80) postModel.refresh()
        ScrollBar.vertical: AppScrollBar {}

        Column {
            id: content
            x: 16
            y: 16
            width: body.width - 32
            spacing: 22

            Rectangle {
                id: postCard
                objectName: "userPostCard"
                width: content.width
                height: postColumn.height + 32
                radius: 22
                color: AppColors.card
                border.color: AppColors.outlineVariant
                readonly property var layout: postModel.cardLayout(postColumn.width)
                readonly property color groupColor: page.card.groupColor ? page.card.groupColor : AppColors.primary

                Column {
                    id: postColumn
                    x: 16
                    y: 16
                    width: postCard.width - 32
                    spacing: 12

                    Row {
                        spacing: 10
                        UserAvatarView {
                            name: page.card.authorName
                            photoUrl: page.card.avatarUrl
                            decorationAvatarPath: page.card.avatarDecorPath
                            framePath: page.card.framePath
                            radius: 22
                            fallbackColor: Qt.alpha(postCard.groupColor, 0.14)
                            letterColor: postCard.groupColor
                        }
                        Column {
                            spacing: 4
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: page.card.authorName
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.bold: true
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Row {
                                spacing: 8
                                UserGroupBadge {
                                    groupTitle: page.card.groupLabel
                                    badgeColor: postCard.groupColor
                                    fontSize: 11.2
                                }
                                Text {
                                    text: page.card.dateLabel
                                    textFormat: Text.PlainText
                                    color: AppColors.surfaceForegroundVariant
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                    PostImageBlock {
                        visible: page.card.images.length > 0
                        width: postColumn.width
                        height: visible ? postCard.layout.mediaHeight : 0
                        tiles: postCard.layout.tiles
                        images: page.card.images
                        tappable: true
                        onTileTapped: index => postModel.openImageViewer(index)
                    }
                    TextEdit {
                        objectName: "userPostTitle"
                        visible: page.card.title.length > 0
                        width: postColumn.width
                        text: page.card.title
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: AppColors.surfaceForeground
                        font.pixelSize: 19
                        font.bold: true
                    }
                    BbcodeText {
                        visible: page.card.text.length > 0
                        width: postColumn.width
                        text: page.card.text.trim()
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        linkTapAction: function(link) { ExternalLinks.open(page, link); }
                    }
                    Flow {
                        width: postColumn.width
                        visible: page.card.hashtagLabels.length > 0
                        spacing: 8
                        Repeater {
                            model: page.card.hashtagLabels
                            delegate: PostActionChip {
                                id: tagChip
                                required property string modelData
                                required property int index
                                objectName: "user-post-detail-hashtag-" + tagChip.index
                                icon: "tag"
                                text: tagChip.modelData.slice(1)
                                onTapped: postModel.openHashtag(page.card.hashtags[tagChip.index])
                            }
                        }
                    }
                    Item {
                        id: actionBar
                        readonly property bool stacked: postCard.layout.stacked === true
                        objectName: actionBar.stacked ? "user-post-detail-action-bar-stacked" : "user-post-detail-action-bar-wide"
                        width: postColumn.width
                        height: actionBar.stacked ? 85 : 39
                        Row {
                            objectName: "user-post-detail-action-primary"
                            spacing: 8
                            PostActionChip {
                                objectName: "user-post-detail-like"
                                icon: "thumb_up"
                                text: page.card.likes >= 1 ? String(page.card.likes) : ""
                                highlighted: page.card.myReaction === "like"
                                onTapped: postModel.react("like")
                            }
                            PostActionChip {
                                objectName: "user-post-detail-dislike"
                                icon: "thumb_down"
                                text: page.card.dislikes >= 1 ? String(page.card.dislikes) : ""
                                highlighted: page.card.myReaction === "dislike"
                                onTapped: postModel.react("dislike")
                            }
                            PostActionChip {
                                objectName: "user-post-detail-comments"
                                icon: "mode_comment"
                                text: page.card.comments
                                onTapped: composerField.forceActiveFocus()
                            }
                        }
                        Rectangle {
                            objectName: "user-post-detail-action-divider"
                            visible: actionBar.stacked
                            y: 42
                            width: actionBar.width
                            height: 1
                            color: AppColors.outlineVariant
                        }
                        Row {
                            objectName: "user-post-detail-action-metadata"
                            anchors.right: parent.right
                            y: actionBar.stacked ? 49 : 0
                            spacing: 8
                            PostActionChip {
                                objectName: "user-post-detail-views"
                                icon: "visibility"
                                text: page.card.views
                                tooltip: page.card.viewsTooltip
                                tappable: false
                            }
                            PostActionChip {
                                objectName: "user-post-detail-visibility"
                                icon: page.card.visibilityIcon
                                text: page.card.visibilityLabel
                                tooltip: page.card.visibilityLabel
                                tappable: false
                            }
                        }
                    }
                }
            }

            Column {
                id: commentsSection
                objectName: "userPostComments"
                width: content.width
                spacing: 12
                Row {
                    spacing: 8
                    Text {
                        objectName: "userPostCommentsHeader"
                        text: postModel.commentsHeader
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 17
                        font.bold: true
                    }
                    BusyIndicator {
                        visible: postModel.loadingComments
                        running: visible
                        width: 16
                        height: 16
                    }
                }
                Button {
                    visible: postModel.commentsError.length > 0
                    flat: true
                    text: postModel.commentsError
                    onClicked: postModel.refresh()
                }
                Text {
                    visible: postModel.commentsError.length === 0 && !postModel.loadingComments && postModel.threads.length === 0
                    text: qsTr("Пока без комментариев")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                }
                Repeater {
                    model: postModel.threads
                    delegate: Column {
                        id: thread
                        required property var modelData
                        width: commentsSection.width
                        spacing: 8
                        UserPostCommentCard {
                            width: thread.width
                            comment: thread.modelData.comment
                            pageState: postModel
                        }
                        Repeater {
                            model: thread.modelData.replies
                            delegate: UserPostCommentCard {
                                required property var modelData
                                x: 28
                                width: thread.width - 28
                                comment: modelData
                                reply: true
                                pageState: postModel
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: composer
        objectName: "userPostComposer"
        visible: postModel.signedIn
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: postModel.signedIn ? composerColumn.height + 16 : 0
        color: AppColors.surface
        Column {
            id: composerColumn
            x: 12
            y: 8
            width: composer.width - 24
            spacing: 6
            Row {
                visible: postModel.replyBanner.length > 0
                spacing: 8
                AppIcon { name: "reply"; size: 18; color: AppColors.primary }
                Text {
                    objectName: "userPostReplyBanner"
                    width: composerColumn.width - 80
                    text: postModel.replyBanner
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                ToolButton {
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Убрать ответ")
                    contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForeground }
                    onClicked: postModel.clearReply()
                }
            }
            Row {
                spacing: 8
                ScrollView {
                    width: composerColumn.width - 58
                    height: Math.min(Math.max(composerField.implicitHeight, 50), 110)
                    TextArea {
                        id: composerField
                        objectName: "userPostComposerField"
                        placeholderText: postModel.composerHint
                        wrapMode: TextArea.Wrap
                        enabled: !postModel.sendingComment
                        text: postModel.composerText
                        onTextChanged: postModel.composerText = composerField.text
                    }
                }
                RoundButton {
                    objectName: "userPostSend"
                    width: 50
                    height: 50
                    enabled: !postModel.sendingComment
                    contentItem: AppIcon { name: postModel.sendingComment ? "hourglass_empty" : "send"; size: 22; color: AppColors.primaryForeground }
                    background: Rectangle { radius: 25; color: AppColors.primary }
                    onClicked: postModel.submitComment()
                }
            }
        }
    }
}
