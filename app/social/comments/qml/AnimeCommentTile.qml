pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Profile.Views as ProfileViews
import Quorvinel.Social.Comments

// One comment: the author with the group badge, the time and the votes, the
// text (covered while it is an unrevealed spoiler), the signature, the reply
// button with the rank, the reply composer when this comment is answered,
// and the buttons of its reply branch.
Item {
    id: tile
    objectName: "anime-comment-tile-" + tile.comment.id
    property var comment: ({})
    property AnimeCommentsSheetState sheetState: null
    property bool threadRoot: true
    property bool reply: false
    // The screen's shape decides the indent of the lines under the header:
    // the size pages are laid out in, after the interface scale.
    readonly property var layoutScope: tile.AppScopes.layoutScope
    property real screenWidth: tile.layoutScope ? tile.layoutScope.scaledWidth
                                                : tile.Window.window ? tile.Window.window.width : 1280
    property real screenHeight: tile.layoutScope ? tile.layoutScope.scaledHeight
                                                 : tile.Window.window ? tile.Window.window.height : 800
    readonly property bool overBackdrop: tile.AppScopes.hasAppBackdrop
    readonly property bool hidden: tile.comment.isSpoiler && !tile.comment.revealed
    readonly property real avatarRadius: tile.reply ? 21 : 25
    readonly property real indent: CommentRules.bodyIndent(tile.reply, tile.screenWidth, tile.screenHeight)
    readonly property color groupColor: tile.comment.groupColor ? tile.comment.groupColor : AppColors.primary
    readonly property bool replying: tile.sheetState !== null && tile.sheetState.replyTargetId === tile.comment.id
    readonly property real pad: tile.overBackdrop ? (tile.reply ? 10 : 12) : (tile.reply ? 8 : 0)
    implicitHeight: content.height + 2 * tile.pad

    // Over the backdrop the card casts a shadow in the author's group colour.
    SoftShadow {
        objectName: "anime-comment-card-shadow-" + tile.comment.id
        anchors.fill: parent
        visible: tile.overBackdrop
        color: tile.groupColor
        shadowOpacity: 0.18
        blurRadius: tile.reply ? 8 : 12
        cornerRadius: tile.reply ? 12 : 16
        offsetY: 3
    }
    Rectangle {
        anchors.fill: parent
        visible: tile.overBackdrop || tile.reply
        radius: tile.reply ? 12 : 16
        color: tile.overBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.82) : Qt.alpha(AppColors.primary, 0.04)
        border.width: tile.overBackdrop ? 1 : 0
        border.color: Qt.alpha(AppColors.primary, 0.18)
    }

    Column {
        id: content
        x: tile.pad
        y: tile.pad
        width: tile.width - 2 * tile.pad
        spacing: 8

        // Header: avatar, name and badge, then time, menu and votes.
        Row {
            width: content.width
            spacing: 10
            Item {
                id: avatarArea
                objectName: "anime-comment-avatar-" + tile.comment.id
                width: avatar.width
                height: avatar.height
                // Round: a press beside the circle is no press on the avatar.
                containmentMask: QtObject {
                    function contains(point: point): bool {
                        const r = Math.min(avatarArea.width, avatarArea.height) / 2
                        const dx = point.x - avatarArea.width / 2
                        const dy = point.y - avatarArea.height / 2
                        return dx * dx + dy * dy <= r * r
                    }
                }
                UserAvatarView {
                    id: avatar
                    name: tile.comment.authorName
                    photoUrl: tile.comment.avatarUrl
                    decorationAvatarPath: tile.comment.decorationPath
                    framePath: tile.comment.framePath
                    radius: tile.avatarRadius
                    frameExtra: 0.35 * tile.avatarRadius
                    backgroundColor: Qt.alpha(tile.groupColor, 0.15)
                    fallbackColor: Qt.alpha(tile.groupColor, 0.15)
                    letterColor: tile.groupColor
                }
                HoverHandler { cursorShape: tile.comment.hasAuthor ? Qt.PointingHandCursor : Qt.ArrowCursor }
                TapHandler {
                    enabled: tile.comment.hasAuthor === true
                    onTapped: tile.sheetState.openAuthorProfile(tile.comment.id)
                }
            }
            Column {
                id: nameColumn
                width: Math.max(0, content.width - avatar.width - endColumn.width - 20)
                // The votes may leave the name no room at all.
                clip: true
                spacing: 3
                Text {
                    objectName: "anime-comment-author-" + tile.comment.id
                    width: parent.width
                    text: tile.comment.authorName
                    textFormat: Text.PlainText
                    color: tile.groupColor
                    font.pixelSize: tile.reply ? 14 : 15
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    TapHandler {
                        enabled: tile.comment.hasAuthor === true
                        onTapped: tile.sheetState.openAuthorProfile(tile.comment.id)
                    }
                }
                UserGroupBadge {
                    groupTitle: tile.comment.groupTitle
                    badgeColor: tile.groupColor
                    fontSize: 11.4
                    maxWidth: nameColumn.width
                }
            }
            Column {
                id: endColumn
                spacing: 4
                Row {
                    anchors.right: parent.right
                    spacing: 2
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.comment.timeText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                    ToolButton {
                        id: menuButton
                        objectName: "anime-comment-menu-" + tile.comment.id
                        visible: tile.comment.canManage === true
                        width: 28
                        height: 28
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Действия")
                        contentItem: AppIcon { name: "more_vert"; size: 18; color: AppColors.surfaceForegroundVariant }
                        // Made at the first press: most tiles are never managed.
                        property Menu menu: null
                        onClicked: {
                            if (!menuButton.menu)
                                menuButton.menu = menuComponent.createObject(menuButton)
                            menuButton.menu.open()
                        }
                        Component {
                            id: menuComponent
                            Menu {
                                id: menu
                                objectName: "anime-comment-menu-popup-" + tile.comment.id
                                Repeater {
                                    model: menu.visible ? tile.sheetState.commentMenuItems(tile.comment.id) : []
                                    delegate: MenuItem {
                                        id: entry
                                        required property var modelData
                                        text: entry.modelData.label
                                        onTriggered: tile.sheetState.onCommentMenuSelected(tile.comment.id, entry.modelData.value)
                                    }
                                }
                            }
                        }
                    }
                }
                // The votes give way to a narrow tile by scaling down, so the
                // author's name keeps its place.
                Item {
                    id: votesBox
                    readonly property real room: Math.max(0, content.width - avatar.width - 20)
                    readonly property real fit: votes.implicitWidth > votesBox.room && votes.implicitWidth > 0
                                                ? votesBox.room / votes.implicitWidth : 1
                    anchors.right: parent.right
                    width: votes.implicitWidth * votesBox.fit
                    height: votes.implicitHeight * votesBox.fit
                    Row {
                        id: votes
                        objectName: "anime-comment-votes-" + tile.comment.id
                        scale: votesBox.fit
                        transformOrigin: Item.TopLeft
                        spacing: 6
                        AnimeCommentVoteChip {
                            objectName: "anime-comment-like-" + tile.comment.id
                            count: tile.comment.likes
                            icon: "thumb_up"
                            label: qsTr("Нравится")
                            direction: 1
                            active: tile.comment.userVote === 1
                            busy: tile.comment.voteBusy === true
                            onVote: tile.sheetState.voteComment(tile.comment.id, 1)
                        }
                        AnimeCommentVoteChip {
                            objectName: "anime-comment-dislike-" + tile.comment.id
                            count: tile.comment.dislikes
                            icon: "thumb_down"
                            label: qsTr("Не нравится")
                            direction: -1
                            active: tile.comment.userVote === -1
                            busy: tile.comment.voteBusy === true
                            onVote: tile.sheetState.voteComment(tile.comment.id, -1)
                        }
                        ToolButton {
                            objectName: "anime-comment-report-" + tile.comment.id
                            visible: tile.comment.canReport === true
                            width: 28
                            height: 28
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Пожаловаться")
                            contentItem: AppIcon { name: "flag"; size: 16; color: AppColors.surfaceForegroundVariant }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            onClicked: tile.sheetState.reportComment(tile.comment.id)
                        }
                    }
                }
            }
        }

        Column {
            x: tile.indent
            width: content.width - tile.indent
            spacing: 8

            Text {
                visible: tile.comment.answersTo.length > 0
                width: parent.width
                text: "↳ " + tile.comment.answersTo
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Rectangle {
                objectName: "anime-comment-body-" + tile.comment.id
                width: parent.width
                height: body.height + 20
                // A soft shadow in the author's group colour.
                SoftShadow {
                    objectName: "anime-comment-body-shadow-" + tile.comment.id
                    z: -1
                    anchors.fill: parent
                    color: tile.groupColor
                    shadowOpacity: 0.12
                    blurRadius: 8
                    cornerRadius: 12
                    offsetY: 2
                }
                radius: 12
                // Opaque, so the shadow shows only around the box.
                color: Qt.tint(AppColors.surface, Qt.alpha(AppColors.surfaceForeground, 0.03))
                border.width: 1
                border.color: Qt.alpha(tile.groupColor, 0.22)
                Column {
                    id: body
                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 4
                    Text {
                        objectName: "anime-comment-text-" + tile.comment.id
                        visible: !tile.hidden
                        width: parent.width
                        text: tile.comment.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                        maximumLineCount: tile.comment.longText && !tile.comment.textExpanded ? 5 : 100000
                        elide: Text.ElideRight
                    }
                    ToolButton {
                        objectName: "anime-comment-expand-" + tile.comment.id
                        visible: !tile.hidden && tile.comment.longText === true
                        padding: 0
                        contentItem: Text {
                            text: tile.comment.textExpanded ? qsTr("Скрыть") : qsTr("Показать полностью")
                            textFormat: Text.PlainText
                            color: AppColors.primaryText
                            font.pixelSize: 13
                        }
                        onClicked: tile.sheetState.toggleExpandedText(tile.comment.id)
                    }
                    Rectangle {
                        visible: tile.hidden
                        width: parent.width
                        height: 44
                        radius: 10
                        color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.1)
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            AppIcon { name: "visibility_off"; size: 18; color: AppColors.surfaceForegroundVariant; anchors.verticalCenter: parent.verticalCenter }
                            ToolButton {
                                objectName: "anime-comment-spoiler-reveal-" + tile.comment.id
                                contentItem: Text {
                                    text: qsTr("Показать спойлер")
                                    textFormat: Text.PlainText
                                    color: AppColors.primaryText
                                    font.pixelSize: 13
                                }
                                onClicked: tile.sheetState.revealSpoiler(tile.comment.id)
                            }
                        }
                    }
                }
            }

            Item {
                objectName: "anime-comment-signature-" + tile.comment.id
                visible: tile.comment.signature.length > 0
                width: parent.width
                height: visible ? pill.height : 0
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - pill.width) / 2 - 8; height: 1; color: Qt.alpha(AppColors.primary, 0.2) }
                Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; width: (parent.width - pill.width) / 2 - 8; height: 1; color: Qt.alpha(AppColors.primary, 0.2) }
                Rectangle {
                    id: pill
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(Math.max(96, 0.68 * parent.width), signatureText.implicitWidth + 24)
                    height: signatureText.height + 10
                    radius: height / 2
                    color: Qt.alpha(AppColors.primary, 0.08)
                    border.color: Qt.alpha(AppColors.primary, 0.3)
                    Text {
                        id: signatureText
                        anchors.centerIn: parent
                        width: parent.width - 24
                        text: tile.comment.signature
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        color: AppColors.primaryText
                        font.italic: true
                        font.bold: true
                        font.pixelSize: 12
                    }
                }
            }

            Column {
                objectName: "anime-comment-actions-" + tile.comment.id
                width: parent.width
                spacing: 6
                Item {
                    width: parent.width
                    height: Math.max(replyButton.height, rankBadge.visible ? rankBadge.height : 0)
                    ToolButton {
                        id: replyButton
                        objectName: "anime-comment-reply-action-" + tile.comment.id
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: Row {
                            spacing: 4
                            AppIcon { name: "reply"; size: 16; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: qsTr("Ответить"); textFormat: Text.PlainText; color: AppColors.primaryText; font.pixelSize: 13 }
                        }
                        onClicked: tile.sheetState.startReply(tile.comment.id)
                    }
                    ProfileViews.UserRankBadge {
                        id: rankBadge
                        visible: tile.comment.rank !== undefined && tile.comment.rank !== null
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        rank: tile.comment.rank ?? null
                        variant: "comment"
                        caption: "Ранг"
                        // The room the reply button leaves.
                        maximumWidth: Math.max(0, parent.width - replyButton.width - 8)
                        animated: true
                    }
                }
                // Made only under the comment being answered.
                Loader {
                    width: parent.width
                    active: tile.replying
                    visible: active
                    Component.onCompleted: setSource(Qt.resolvedUrl("AnimeCommentComposer.qml"), {
                        "sheetState": tile.sheetState,
                        "replyForm": true,
                        "replyAuthor": tile.comment.authorName,
                        "replyTargetId": tile.comment.id
                    })
                }
                Flow {
                    visible: tile.comment.hasReplies || tile.comment.moreReplies
                    width: parent.width
                    spacing: 8
                    ToolButton {
                        objectName: "anime-comment-replies-toggle-" + tile.comment.id
                        visible: tile.comment.hasReplies === true
                        contentItem: Text {
                            text: !tile.comment.expanded
                                  ? AppTexts.fill(qsTr("Показать ответы ({count})"), {"count": tile.comment.totalReplies})
                                  : (tile.threadRoot ? qsTr("Свернуть ветку") : qsTr("Свернуть ответы"))
                            textFormat: Text.PlainText
                            color: AppColors.primaryText
                            font.pixelSize: 13
                        }
                        onClicked: {
                            if (tile.comment.expanded) tile.sheetState.closeBranch(tile.comment.id)
                            else tile.sheetState.openReplies(tile.comment.id)
                        }
                    }
                    ToolButton {
                        objectName: "anime-comment-replies-more-" + tile.comment.id
                        visible: tile.comment.moreReplies === true
                        contentItem: Text {
                            text: qsTr("Ещё ответы")
                            textFormat: Text.PlainText
                            color: AppColors.primaryText
                            font.pixelSize: 13
                        }
                        onClicked: tile.sheetState.loadMoreReplies(tile.comment.id)
                    }
                }
            }
        }
        BusyIndicator {
            visible: tile.comment.expanded && tile.comment.loadingReplies
            running: visible
            width: 22
            height: 22
        }
    }
}
