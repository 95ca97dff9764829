pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.Posts
import Quorvinel.Messages.Shared
import Quorvinel.GroupChats

// One group chat message: another member's with the avatar, the bold name,
// the badge and the custom title beside the bubble; one's own on the right.
// The frame is at most 340 wide with corners of 16 and 4 at the bottom on
// the author's side. What only some messages show (the badge, the quote,
// the forward, attachments, reactions, the reply chip on hover) is made only
// for them: a list opens with many bubbles at once.
Item {
    id: bubble

    required property GroupChatScreenState chat
    required property var row

    readonly property bool own: bubble.row.isMine === true
    readonly property bool deleted: bubble.row.deleted === true
    readonly property bool hovered: bubble.chat.hoveredMessageId === bubble.row.id
    readonly property bool highlighted: bubble.row.id > 0 && bubble.chat.highlightedId === bubble.row.id
    // Opaque, so the corner patch does not show through.
    readonly property color fill: bubble.own ? Qt.tint(AppColors.pageBackground, Qt.alpha(AppColors.primaryContainer, 0.9))
                                             : Qt.tint(AppColors.pageBackground, AppColors.card)
    readonly property color textColor: AppColors.surfaceForeground
    readonly property color mutedColor: Qt.alpha(bubble.textColor, 0.72)
    readonly property real sideWidth: bubble.own ? 0 : 32 + 8
    readonly property real frameLimit: Math.max(0, Math.min(340, bubble.width - bubble.sideWidth))
    readonly property real contentLimit: Math.max(0, bubble.frameLimit - 24)
    readonly property real naturalContent: Math.max(
        footer.implicitWidth,
        bubble.row.hasText === true ? messageText.implicitWidth : 0,
        bubble.quoteWidth,
        bubble.forwardWidth,
        (bubble.row.items || []).length > 0 ? (bubble.row.attachmentLayout === "strip"
                                               ? (bubble.row.items.length * 120 - 8) : 280) : 0,
        chips.count > 0 ? Math.min(bubble.contentLimit, (bubble.row.reactions || []).length * 56) : 0)
    readonly property real contentWidth: Math.min(bubble.contentLimit, bubble.naturalContent)
    // The natural widths of the quote and the forward while they show.
    property real quoteWidth: 0
    property real forwardWidth: 0

    objectName: "groupChatBubble_" + bubble.row.id
    implicitHeight: Math.max(bubble.own ? 0 : 32, header.height + frame.height)
    height: implicitHeight

    function openLink(link) { ExternalLinks.open(bubble, link) }
    function openLinkMenu(link) { ChatLinks.openMenu(bubble, link, "", true) }
    // The bubble's own rectangle in window coordinates; the pointer only
    // while the bubble is not laid out.
    function menuAnchor(pointer) {
        if (frame.width > 0 && frame.height > 0)
            return frame.mapToItem(null, 0, 0, frame.width, frame.height)
        return Qt.rect(pointer.x, pointer.y, 1, 1)
    }

    // Another member's avatar; one's own messages have none.
    Repeater {
        model: bubble.own ? 0 : 1
        delegate: UserAvatarView {
            objectName: "groupChatAuthorAvatar"
            y: header.height
            name: bubble.row.userName || "?"
            photoUrl: bubble.row.avatarUrl || ""
            framePath: bubble.row.framePath || ""
            decorationAvatarPath: bubble.row.decorationPath || ""
            radius: 16
            frameExtra: 4
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: bubble.chat.openProfile(bubble.row.userId)
            }
        }
    }

    Row {
        id: header
        objectName: "groupChatAuthorLine"
        visible: !bubble.own
        x: bubble.sideWidth
        height: bubble.own ? 0 : implicitHeight + 4
        spacing: 6
        Text {
            objectName: "groupChatAuthorName"
            text: bubble.row.authorName || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 200)
            font.pixelSize: 12
            font.weight: Font.Bold
            color: bubble.textColor
        }
        Repeater {
            model: (bubble.row.badge || "") !== "" ? 1 : 0
            delegate: Rectangle {
                id: badge
                objectName: "groupChatAuthorBadge"
                anchors.verticalCenter: parent.verticalCenter
                readonly property color tone: bubble.row.badgeAdmin === true ? Qt.rgba(224 / 255, 100 / 255, 100 / 255, 1)
                                                                             : AppColors.primary
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: Qt.alpha(badge.tone, AppColors.dark ? 0.1 : 0.08)
                border.width: 1
                border.color: badge.tone
                // The dark theme lifts the pill on a soft glow of its colour.
                Repeater {
                    model: AppColors.dark ? 1 : 0
                    delegate: AppGlow {
                        objectName: "groupChatAuthorBadgeGlow"
                        anchors.fill: parent
                        z: -1
                        glowRadius: 6
                        spread: 0.1
                        cornerRadius: badge.radius
                        color: Qt.alpha(badge.tone, 0.35)
                    }
                }
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: bubble.row.badge || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: badge.tone
                }
            }
        }
        Text {
            objectName: "groupChatAuthorTitle"
            visible: (bubble.row.authorTitle || "") !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: bubble.row.authorTitle || ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: AppColors.primaryText
        }
    }

    Rectangle {
        id: frame
        objectName: "groupChatBubbleFrame"
        x: bubble.own ? bubble.width - width : bubble.sideWidth
        y: header.height
        width: bubble.contentWidth + 24
        height: column.implicitHeight + 20
        radius: 16
        color: bubble.fill
        border.width: bubble.highlighted ? 2 : 0
        border.color: Qt.alpha(AppColors.primary, 0.6)

        // The menu: a sheet for a long press, a popup beside the bubble for
        // a secondary click.
        TapHandler {
            acceptedButtons: Qt.LeftButton
            // A press whose release is still queued was a click, not a hold.
            onLongPressed: if (!PointerHold.released()) bubble.chat.openMessageMenu(bubble.row.id, false, Qt.rect(0, 0, 0, 0))
        }
        TapHandler {
            id: secondaryTap
            acceptedButtons: Qt.RightButton
            onPressedChanged: {
                if (secondaryTap.pressed)
                    bubble.chat.openMessageMenu(bubble.row.id, true, bubble.menuAnchor(secondaryTap.point.scenePosition))
            }
        }

        // The author's side keeps a small bottom corner, highlighted too.
        Rectangle {
            objectName: "groupChatBubbleSharpCorner"
            x: bubble.own ? parent.width - width : 0
            y: parent.height - height
            width: 16
            height: 16
            radius: 4
            color: bubble.fill
            // The highlight's border goes on round the small corner: only the
            // patch's two outer edges show it.
            Item {
                objectName: "groupChatBubbleSharpCornerBorder"
                anchors.fill: parent
                visible: bubble.highlighted
                clip: true
                Rectangle {
                    x: bubble.own ? -4 : 0
                    y: -4
                    width: 20
                    height: 20
                    radius: 4
                    color: "transparent"
                    border.width: 2
                    border.color: frame.border.color
                }
            }
        }

        HoverHandler {
            id: hover
            onHoveredChanged: bubble.chat.setMessageHovered(bubble.row.id, hover.hovered)
        }

        Column {
            id: column
            x: 12
            y: 10
            width: bubble.contentWidth
            spacing: 0

            Repeater {
                id: quote
                model: bubble.row.hasReply === true ? 1 : 0
                delegate: MessageReplyQuote {
                    id: quoteItem
                    width: implicitWidth
                    Binding {
                        target: bubble
                        property: "quoteWidth"
                        value: quoteItem.implicitWidth
                    }
                    author: bubble.row.replyAuthor || ""
                    excerpt: bubble.row.replyExcerpt || ""
                    own: bubble.own
                    textColor: bubble.textColor
                    maxWidth: bubble.contentLimit
                    onTapped: bubble.chat.jumpToMessage(bubble.row.replyId)
                }
            }
            Item { width: 1; height: quote.count > 0 ? 6 : 0 }

            Repeater {
                id: forwardHeader
                model: bubble.row.forwarded === true ? 1 : 0
                delegate: Rectangle {
                    id: forward
                    objectName: "groupChatForwardedHeader"
                    Binding {
                        target: bubble
                        property: "forwardWidth"
                        value: forwardColumn.naturalWidth + 19
                    }
                    width: Math.min(column.width, forwardColumn.naturalWidth + 19)
                    height: Math.max(34, forwardColumn.implicitHeight) + 16
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.06)
                    Rectangle {
                        id: forwardBar
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 3
                        height: 34
                        radius: 1.5
                        color: bubble.own ? bubble.mutedColor : AppColors.primary
                    }
                    // The header's natural width, measured on unwrapped copies:
                    // the shown text's own width follows the header's, and
                    // through it the bubble's.
                    Text {
                        id: forwardTextMeasure
                        visible: false
                        text: forwardText.text
                        textFormat: Text.StyledText
                        font: forwardText.font
                    }
                    Column {
                        id: forwardColumn
                        readonly property real naturalWidth: Math.max(forwardTitle.implicitWidth,
                                                                      forwardTextMeasure.implicitWidth) + 16
                        anchors.left: forwardBar.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            id: forwardTitle
                            objectName: "groupChatForwardTitle"
                            width: parent.width
                            text: bubble.row.forwardTitle || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            color: bubble.textColor
                        }
                        GroupChatLinkText {
                            id: forwardText
                            objectName: "groupChatForwardText"
                            width: parent.width
                            text: bubble.row.forwardHtml || ""
                            font.pixelSize: 13
                            color: bubble.own ? bubble.mutedColor : bubble.textColor
                            linkColor: bubble.own ? bubble.textColor : AppColors.primary
                            onLinkTapped: (link) => bubble.openLink(link)
                            onLinkHeld: (link) => bubble.openLinkMenu(link)
                        }
                    }
                }
            }
            Item { width: 1; height: forwardHeader.count > 0 ? 6 : 0 }

            Repeater {
                model: (bubble.row.items || []).length > 0 ? 1 : 0
                delegate: GroupChatAttachments {
                    chat: bubble.chat
                    row: bubble.row
                    maxWidth: column.width
                    textColor: bubble.textColor
                }
            }
            Item {
                width: 1
                height: (bubble.row.items || []).length > 0 && bubble.row.hasText === true ? 8 : 0
            }

            GroupChatLinkText {
                id: messageText
                objectName: "groupChatBubbleText"
                visible: bubble.row.hasText === true
                width: Math.min(implicitWidth, column.width)
                height: bubble.row.hasText === true ? implicitHeight : 0
                text: bubble.row.textHtml || ""
                font.pixelSize: 14
                color: bubble.textColor
                linkColor: bubble.own ? bubble.textColor : AppColors.primary
                onLinkTapped: (link) => bubble.openLink(link)
                onLinkHeld: (link) => bubble.openLinkMenu(link)
            }

            Item { width: 1; height: 6 }

            Item {
                width: column.width
                height: footer.implicitHeight
                MessageFooter {
                    id: footer
                    x: parent.width - width
                    meta: bubble.row.meta || ""
                    canReply: bubble.row.canReply === true
                    mutedColor: bubble.mutedColor
                    onReplyTapped: bubble.chat.startReply(bubble.row.id)
                }
            }

            Item { width: 1; height: chips.count > 0 ? 6 : 0 }
            Repeater {
                id: chips
                model: (bubble.row.reactions || []).length > 0 ? 1 : 0
                delegate: ReactionChips {
                    width: column.width
                    reactions: bubble.row.reactions || []
                    onChipTapped: (key) => bubble.chat.toggleReactionOf(bubble.row.id, key)
                }
            }
        }
    }

    Repeater {
        model: bubble.hovered && !bubble.own && !bubble.deleted && bubble.row.canReply === true ? 1 : 0
        delegate: ReplyChip {
            objectName: "groupChatReplyChip"
            z: 2
            x: frame.x + frame.width - width - 6
            y: frame.y - 12
            label: "Ответить"
            onTapped: bubble.chat.startReply(bubble.row.id)
        }
    }
}
