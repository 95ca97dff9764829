pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Composer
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
    // Set by a page that shows this one inside itself: closes that page.
    property var closeAction: null
    readonly property UserPostScreenState postState: postModel
    readonly property var card: postModel.card
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    UserPostScreenState {
        id: postModel
        view: page
        post: page.post
        focusComments: page.focusComments
        onCommentFocusRequested: page.focusComposer()
        onFinished: {
            const close = page.closeAction;
            if (close) {
                close();
                return;
            }
            const stack = page.pageHost.StackView.view;
            if (stack)
                stack.pop();
        }
    }

    // The comment box takes the keys once the page is shown: asked before
    // that (opened to comment), the stack's push would take the focus back
    // for the page, so it waits for a frame of the shown page.
    property bool composerFocusPending: false
    function focusComposer() {
        const stack = page.pageHost.StackView.view;
        if (page.Window.window && page.visible && (!stack || page.pageHost.StackView.status === StackView.Active)) {
            page.composerFocusPending = false;
            composerField.forceActiveFocus();
        } else {
            page.composerFocusPending = true;
        }
    }
    Connections {
        target: page.composerFocusPending ? page.Window.window : null
        function onFrameSwapped() { page.focusComposer() }
    }

    // The root's back (Escape with the focus elsewhere, Alt+Left) closes
    // with the result too, else the feed keeps its old copy.
    function systemBack() { postModel.closeWithResult() }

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
                objectName: "userPostReloadSpinner"
                visible: postModel.reloadingPost
                running: visible
                width: 18
                height: 18
                // The ring fills its size (the control's padding would shrink it to 6).
                padding: 0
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
                contentItem: Item {
                    implicitWidth: 22
                    implicitHeight: 22
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !postModel.deletingPost
                        name: "delete"
                        size: 22
                        color: AppColors.surfaceForeground
                    }
                    AppBusyIndicator {
                        objectName: "userPostDeleteSpinner"
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        padding: 0
                        visible: postModel.deletingPost
                        running: visible
                    }
                }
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
                height: arranged.height + 32
                radius: 22
                color: AppColors.card
                border.color: AppColors.outlineVariant
                readonly property color groupColor: page.card.groupColor ? page.card.groupColor : AppColors.primary
                // Chosen anew on every pass: the content width, the window's
                // width and height, and the post.
                readonly property var layout: postModel.revision >= 0
                                              ? postModel.contentLayout(arranged.width, page.Window.width, page.Window.height)
                                              : ({})
                readonly property real topRowHeight: Math.max(postCard.layout.media ? postCard.layout.mediaHeight : 0,
                                                              sideColumn.visible ? sideColumn.height : 0,
                                                              rightColumn.visible ? rightColumn.height : 0)

                Item {
                    id: arranged
                    objectName: "user-post-detail-layout-" + (postCard.layout.kind || "")
                    x: 16
                    y: 16
                    width: postCard.width - 32
                    height: underColumn.visible ? underColumn.y + underColumn.height : postCard.topRowHeight

                    PostPageMediaBox {
                        id: mediaColumn
                        objectName: "user-post-detail-media-column"
                        visible: postCard.layout.media === true
                        width: postCard.layout.mediaWidth || 0
                        height: postCard.layout.mediaHeight || 0
                        tiles: postCard.layout.mediaTiles || []
                        images: page.card.images
                        onTileTapped: index => postModel.openImageViewer(index)
                    }
                    PostPageColumn {
                        id: sideColumn
                        objectName: "user-post-detail-side"
                        visible: Object.keys(postCard.layout.sidePieces || {}).length > 0
                        x: postCard.layout.sideX || 0
                        width: postCard.layout.sideWidth || 0
                        pieces: postCard.layout.sidePieces || ({})
                        text: postCard.layout.sideText || ""
                        besideMedia: postCard.layout.flowsText === true
                        minHeight: postCard.layout.sideMinHeight || 0
                        pinFooter: postCard.layout.pinFooter === true
                        card: page.card
                        postState: postModel
                        layout: postCard.layout
                        groupColor: postCard.groupColor
                        actionBarStacked: postModel.revision >= 0 && postModel.actionBarStacked(sideColumn.width)
                        onReactionTapped: reaction => postModel.react(reaction)
                        onCommentsTapped: composerField.forceActiveFocus()
                        onHashtagTapped: index => postModel.openHashtag(page.card.hashtags[index])
                        onTileTapped: index => postModel.openImageViewer(index)
                    }
                    Item {
                        objectName: "user-post-detail-column-divider"
                        visible: postCard.layout.divider === true
                        x: postCard.layout.dividerX || 0
                        width: 26
                        height: postCard.topRowHeight
                        // The line fades out at both ends; a faint glow, layered wider
                        // and fainter, fades with it.
                        Repeater {
                            model: [{ w: 12, a: 0.06 }, { w: 8, a: 0.1 }, { w: 5, a: 0.16 }, { w: 2, a: AppColors.dark ? 0.52 : 0.38 }]
                            Rectangle {
                                id: dividerLayer
                                required property var modelData
                                objectName: dividerLayer.modelData.w === 2 ? "user-post-detail-column-divider-line" : ""
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: dividerLayer.modelData.w
                                height: parent.height
                                radius: width / 2
                                gradient: Gradient {
                                    GradientStop { position: 0; color: "transparent" }
                                    GradientStop { position: 0.5; color: Qt.alpha(AppColors.primary, dividerLayer.modelData.a) }
                                    GradientStop { position: 1; color: "transparent" }
                                }
                            }
                        }
                    }
                    PostPageColumn {
                        id: rightColumn
                        objectName: "user-post-detail-interactive"
                        visible: Object.keys(postCard.layout.rightPieces || {}).length > 0
                        x: postCard.layout.rightX || 0
                        width: postCard.layout.rightWidth || 0
                        pieces: postCard.layout.rightPieces || ({})
                        card: page.card
                        postState: postModel
                        layout: postCard.layout
                    }
                    PostPageColumn {
                        id: underColumn
                        objectName: "user-post-detail-under"
                        visible: Object.keys(postCard.layout.underPieces || {}).length > 0
                        y: postCard.topRowHeight > 0 ? postCard.topRowHeight + (postCard.layout.underGap || 0) : 0
                        width: arranged.width
                        pieces: postCard.layout.underPieces || ({})
                        text: postCard.layout.underText || ""
                        card: page.card
                        postState: postModel
                        layout: postCard.layout
                        groupColor: postCard.groupColor
                        actionBarStacked: postModel.revision >= 0 && postModel.actionBarStacked(underColumn.width)
                        onReactionTapped: reaction => postModel.react(reaction)
                        onCommentsTapped: composerField.forceActiveFocus()
                        onHashtagTapped: index => postModel.openHashtag(page.card.hashtags[index])
                        onTileTapped: index => postModel.openImageViewer(index)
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
                        objectName: "userPostCommentsSpinner"
                        visible: postModel.loadingComments
                        running: visible
                        width: 16
                        height: 16
                        padding: 0
                    }
                }
                Button {
                    objectName: "userPostCommentsRetry"
                    visible: postModel.commentsError.length > 0
                    flat: true
                    icon.name: "refresh"
                    text: postModel.commentsError
                    onClicked: postModel.reloadComments()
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
                AppIcon { name: "reply"; size: 18; color: AppColors.primaryText }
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
                        persistentSelection: true
                        text: postModel.composerText
                        onTextChanged: postModel.composerText = composerField.text
                        // Tags show styled as they are typed; the text goes out with its tags.
                        RichComposerTextController {
                            objectName: "userPostComposerStyling"
                            textDocument: composerField.textDocument
                            primaryColor: AppColors.primary
                            surfaceContainerColor: AppColors.inputFill
                            outlineColor: AppColors.outline
                        }
                        ComposerContextMenu {
                            objectName: "userPostComposerMenu"
                            field: composerField
                            formattingOffered: !postModel.sendingComment
                        }
                    }
                }
                RoundButton {
                    objectName: "userPostSend"
                    width: 50
                    height: 50
                    enabled: !postModel.sendingComment
                    contentItem: Item {
                        AppIcon {
                            anchors.centerIn: parent
                            visible: !postModel.sendingComment
                            name: "send"
                            size: 22
                            color: AppColors.primaryForeground
                        }
                        AppBusyIndicator {
                            objectName: "userPostSendSpinner"
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            visible: postModel.sendingComment
                            running: visible
                            color: AppColors.primaryForeground
                        }
                    }
                    background: Rectangle { radius: 25; color: AppColors.primary }
                    onClicked: postModel.submitComment()
                }
            }
        }
    }
}
