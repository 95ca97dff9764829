pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Posts
import Quorvinel.Messages.Shared
import Quorvinel.Messages.Starts

// One message of the personal conversation: the quote and forward boxes,
// the invite card, the attachments, the text, the meta row and the reaction
// chips, as the state's bubble content says. Own bubbles sit on the right
// with a sharp bottom-right corner, the peer's on the left.
Item {
    id: bubbleRow

    required property var message
    required property int index
    // What to draw (PmDialogScreenState.bubbleContent).
    property var content: ({})
    property real maxWidth: 600
    property bool highlighted: false
    property bool hovered: false
    property bool tvLayout: false
    property string timeText
    // The day header above the bubble, when the item starts a day.
    property bool showsDaySeparator: false
    property string dayLabel

    signal actionsRequested(real x, real y)
    signal reactionPicked(string key)
    signal attachmentTapped(int index)
    signal inviteOpened()
    signal sheetRequested()
    signal replyRequested()
    signal hoverChanged(bool inside)
    signal titleOpened(int attachmentIndex, int itemIndex)
    signal attachmentLinkActionsRequested(int index)
    signal forwardSourceTapped()
    signal forwardAuthorTapped()

    function openLink(link) { ExternalLinks.open(bubbleRow, link) }
    function escaped(text) { return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
    function openLinkMenu(link) { ChatLinks.openMenu(bubbleRow, link, "", true) }

    readonly property bool mine: bubbleRow.message.isMine
    // Opaque, so the sharp corner's patch does not show through.
    readonly property color fill: bubbleRow.mine ? Qt.tint(AppColors.pageBackground, Qt.alpha(AppColors.primary, 0.22))
                                                 : AppColors.card
    // The width the content wants, before the bubble's limit.
    readonly property int attachmentCount: (bubbleRow.content.attachments || []).length
    // An image view takes the bubble's whole width at its aspect ratio.
    readonly property bool showsImageView: bubbleRow.content.attachmentLayout !== "strip"
        && (bubbleRow.content.attachments || []).some(a => a.kind === "image")
    readonly property real naturalWidth: Math.max(
        metaRow.implicitWidth,
        bubbleRow.content.showsText === true ? messageText.implicitWidth : 0,
        bubbleRow.content.quote ? quoteText.implicitWidth + 20 : 0,
        bubbleRow.content.showForward === true ? Math.max(forwardFrom.implicitWidth, forwardAuthorRow.implicitWidth, forwardPreview.implicitWidth) + 20 : 0,
        bubbleRow.content.hasInvite === true ? 260 : 0,
        bubbleRow.content.attachmentLayout === "strip" ? bubbleRow.attachmentCount * 120 - 8
            : bubbleRow.showsImageView ? bubbleRow.maxWidth
            : bubbleRow.attachmentCount > 0 ? 280 : 0,
        (bubbleRow.content.reactions || []).length * 56)

    implicitHeight: dayHeader.height + bubble.height + 8
    height: implicitHeight
    // The hover reply stands over the message above: the hovered row lies on top.
    z: bubbleRow.hovered ? 1 : 0

    DayHeaderPill {
        id: dayHeader
        objectName: "pmDayHeader" + bubbleRow.index
        visible: bubbleRow.showsDaySeparator
        width: bubbleRow.width
        height: bubbleRow.showsDaySeparator ? implicitHeight : 0
        label: bubbleRow.dayLabel
    }

    Item {
        id: bubble
        objectName: "pmMessageBubble" + bubbleRow.index
        y: dayHeader.height + 4
        x: bubbleRow.mine ? bubbleRow.width - width : 0
        width: Math.max(0, Math.min(bubbleRow.maxWidth, bubbleRow.naturalWidth + 24))
        height: column.implicitHeight + 20

        // Corners of 16, the bottom one on the sender's side 4.
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: bubbleRow.fill
            border.width: bubbleRow.highlighted ? 2 : 0
            border.color: AppColors.primary
        }
        Rectangle {
            objectName: "pmBubbleSharpCorner"
            width: 16
            height: 16
            anchors.bottom: parent.bottom
            x: bubbleRow.mine ? parent.width - width : 0
            radius: 4
            color: bubbleRow.fill
            // The highlight's border goes on round the sharp corner: only the
            // patch's two outer edges show it.
            Item {
                anchors.fill: parent
                visible: bubbleRow.highlighted
                clip: true
                Rectangle {
                    x: bubbleRow.mine ? -4 : 0
                    y: -4
                    width: 20
                    height: 20
                    radius: 4
                    color: "transparent"
                    border.width: 2
                    border.color: AppColors.primary
                }
            }
        }

        // A secondary press opens the panel where it went down; a long
        // press (or, on TV, a tap) opens the sheet.
        MouseArea {
            id: bubbleArea
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressed: (mouse) => {
                if (mouse.button === Qt.RightButton) {
                    const at = mapToItem(null, mouse.x, mouse.y)
                    bubbleRow.actionsRequested(at.x, at.y)
                }
            }
            // A press whose release is still queued was a click, not a hold.
            onPressAndHold: (mouse) => { if (mouse.button === Qt.LeftButton && !PointerHold.released()) bubbleRow.sheetRequested() }
            onClicked: (mouse) => { if (bubbleRow.tvLayout && mouse.button === Qt.LeftButton) bubbleRow.sheetRequested() }
        }

        // The pointer over the message, its content included, or over its
        // "Ответить" button, which stands 12 above the bubble: the button
        // stays while the pointer goes onto it. The button is there, clear,
        // while not shown, so that it sees the pointer come.
        readonly property bool replyOffered: !bubbleRow.mine && !bubbleRow.tvLayout && bubbleRow.content.deleted !== true
        readonly property bool pointerOver: bubbleHover.hovered || chipHover.hovered
        onPointerOverChanged: bubbleRow.hoverChanged(bubble.pointerOver)
        HoverHandler {
            id: bubbleHover
            objectName: "pmBubbleHover"
            enabled: !bubbleRow.tvLayout
        }

        ReplyChip {
            objectName: "pmHoverReply"
            z: 2
            visible: bubble.replyOffered
            opacity: bubbleRow.hovered ? 1 : 0
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: -12
            onTapped: if (bubbleRow.hovered) bubbleRow.replyRequested()
            HoverHandler {
                id: chipHover
                enabled: bubble.replyOffered
            }
        }

        Column {
            id: column
            x: 12
            y: 10
            width: Math.max(0, bubble.width - 24)
            spacing: 0

            Rectangle {
                objectName: "pmBubbleQuote"
                visible: bubbleRow.content.quote !== undefined && bubbleRow.content.quote !== ""
                width: Math.min(quoteText.implicitWidth + 20, column.width)
                height: (bubbleRow.content.quote !== undefined && bubbleRow.content.quote !== "") ? quoteText.height + 16 : 0
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.06)
                BbcodeText {
                    id: quoteText
                    x: 10
                    y: 8
                    width: Math.min(implicitWidth, column.width - 20)
                    text: bubbleRow.content.quote || ""
                    maxLines: 2
                    font.pixelSize: 12
                    color: AppColors.surfaceForeground
                    linkTapAction: bubbleRow.openLink
                    linkLongPressAction: bubbleRow.openLinkMenu
                }
            }
            Item { width: 1; height: bubbleRow.content.quote ? 8 : 0 }

            Rectangle {
                objectName: "pmBubbleForward"
                visible: bubbleRow.content.showForward === true
                width: Math.min(Math.max(forwardFrom.implicitWidth, forwardAuthorRow.implicitWidth, forwardPreview.implicitWidth) + 20, column.width)
                height: (bubbleRow.content.showForward === true) ? forwardColumn.implicitHeight + 16 : 0
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.06)
                Column {
                    id: forwardColumn
                    x: 10
                    y: 8
                    width: parent.width - 20
                    spacing: 0
                    // The chat's title stands out from the prefix: bold,
                    // underlined, in the accent. It comes from the server,
                    // so it is escaped before it reaches the markup.
                    Text {
                        id: forwardFrom
                        objectName: "pmBubbleForwardSource"
                        width: Math.min(implicitWidth, parent.width)
                        text: bubbleRow.escaped(qsTr("Переслано из беседы ")) + "<b><u><font color=\"" + AppColors.primaryText + "\">«"
                              + bubbleRow.escaped(bubbleRow.content.forwardTitle || "") + "»</font></u></b>"
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: bubbleRow.forwardSourceTapped()
                        }
                    }
                    Item { width: 1; height: 4 }
                    Row {
                        id: forwardAuthorRow
                        width: Math.min(implicitWidth, parent.width)
                        Text {
                            id: forwardAuthorPrefix
                            text: qsTr("От ")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppColors.surfaceForeground
                        }
                        Text {
                            objectName: "pmBubbleForwardAuthor"
                            width: Math.min(implicitWidth, forwardColumn.width - forwardAuthorPrefix.implicitWidth)
                            text: bubbleRow.content.forwardUser || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            font.bold: true
                            font.underline: true
                            color: AppColors.primaryText
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: bubbleRow.forwardAuthorTapped()
                            }
                        }
                    }
                    Item { width: 1; height: 6 }
                    BbcodeText {
                        id: forwardPreview
                        width: parent.width
                        text: bubbleRow.content.forwardPreview || ""
                        font.pixelSize: 12
                        color: AppColors.surfaceForeground
                        linkTapAction: bubbleRow.openLink
                        linkLongPressAction: bubbleRow.openLinkMenu
                    }
                }
            }
            Item { width: 1; height: bubbleRow.content.showForward ? 8 : 0 }

            Item {
                id: inviteCard
                objectName: "pmBubbleInvite"
                visible: bubbleRow.content.hasInvite === true
                width: Math.min(260, column.width)
                height: (bubbleRow.content.hasInvite === true) ? inviteColumn.implicitHeight + 24 : 0
                // Corner to corner, top left to bottom right, inside the
                // card's rounded shape.
                Rectangle {
                    id: inviteShape
                    anchors.fill: parent
                    radius: 16
                    visible: false
                }
                LinearGradient {
                    objectName: "pmBubbleInviteFill"
                    anchors.fill: parent
                    visible: inviteCard.visible
                    source: inviteShape
                    cached: true
                    start: Qt.point(0, 0)
                    end: Qt.point(width, height)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.alpha(AppColors.primary, 0.2) }
                        GradientStop { position: 1; color: Qt.alpha(AppColors.surface, 0.55) }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.alpha(AppColors.primary, 0.35)
                }
                Column {
                    id: inviteColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10
                    Row {
                        spacing: 10
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 16
                            color: Qt.alpha(AppColors.primary, 0.16)
                            AppIcon { anchors.centerIn: parent; name: "live_tv"; size: 22; color: AppColors.primaryText }
                        }
                        Column {
                            spacing: 2
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: qsTr("Приглашение в просмотр")
                                font.weight: Font.Black
                                font.pixelSize: 13
                                color: AppColors.surfaceForeground
                            }
                            Text {
                                width: inviteColumn.width - 50
                                text: bubbleRow.content.inviteTitle || ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: AppColors.surfaceForegroundVariant
                            }
                        }
                    }
                    // The chip and the button 8 apart with the free space
                    // between them; the button wraps below when both do not fit.
                    Item {
                        id: inviteActions
                        objectName: "pmBubbleInviteActions"
                        readonly property bool oneLine: playerChip.width + 8 + enterButton.implicitWidth <= width
                        width: inviteColumn.width
                        height: inviteActions.oneLine ? Math.max(playerChip.height, enterButton.height)
                                                      : playerChip.height + 8 + enterButton.height
                        IconLabelPill {
                            id: playerChip
                            objectName: "InvitePlayerChip"
                            y: inviteActions.oneLine ? (inviteActions.height - height) / 2 : 0
                            icon: "tv"
                            label: bubbleRow.content.invitePlayer || ""
                        }
                        Button {
                            id: enterButton
                            objectName: "pmBubbleInviteEnter"
                            width: Math.min(implicitWidth, inviteActions.width)
                            x: inviteActions.oneLine ? inviteActions.width - width : 0
                            y: inviteActions.oneLine ? (inviteActions.height - height) / 2 : playerChip.height + 8
                            icon.name: "login"
                            text: qsTr("Войти в комнату")
                            onClicked: bubbleRow.inviteOpened()
                        }
                    }
                }
            }
            Item { width: 1; height: bubbleRow.content.hasInvite ? 8 : 0 }

            // A strip of square thumbnails for two or more images, else one
            // view below the other.
            Grid {
                id: attachmentGrid
                objectName: "pmBubbleAttachments"
                readonly property bool strip: bubbleRow.content.attachmentLayout === "strip"
                readonly property bool shown: bubbleRow.content.attachmentLayout !== undefined && bubbleRow.content.attachmentLayout !== "none"
                width: column.width
                columns: attachmentGrid.strip ? Math.max(1, bubbleRow.attachmentCount) : 1
                spacing: 8
                clip: attachmentGrid.strip
                visible: attachmentGrid.shown
                height: attachmentGrid.shown ? implicitHeight : 0
                Repeater {
                    model: bubbleRow.content.attachments || []
                    delegate: Item {
                        id: attachmentItem
                        required property var modelData
                        required property int index
                        readonly property bool image: attachmentItem.modelData.kind === "image"
                        readonly property bool recommends: attachmentItem.modelData.kind === "recommendation"
                        readonly property bool fileCard: !attachmentItem.image && !attachmentItem.recommends
                        objectName: "pmBubbleAttachment" + attachmentItem.index
                        width: attachmentGrid.strip ? 112 : attachmentItem.recommends ? recommendation.width
                             : attachmentItem.image ? column.width : Math.min(column.width, 280)
                        height: attachmentGrid.strip ? 112 : attachmentItem.image ? width / attachmentItem.modelData.aspect
                              : attachmentItem.recommends ? recommendation.height
                              : fileRow.implicitHeight + 24
                        RoundedClip {
                            objectName: "pmBubbleImageClip"
                            anchors.fill: parent
                            visible: attachmentItem.image
                            radius: 16
                            LocalImageFileView {
                                anchors.fill: parent
                                attachment: attachmentItem.image ? attachmentItem.modelData.attachment : null
                            }
                        }
                        Rectangle {
                            objectName: "pmBubbleFileCard"
                            anchors.fill: parent
                            visible: attachmentItem.fileCard
                            radius: 16
                            color: Qt.alpha(AppColors.primary, 0.08)
                            border.width: 1
                            border.color: AppColors.outlineVariant
                            Row {
                                id: fileRow
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 0
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "picture_as_pdf"
                                    color: AppColors.surfaceForeground
                                }
                                Item { width: 10; height: 1 }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2
                                    Text {
                                        objectName: "pmBubbleFileName"
                                        width: Math.max(0, attachmentItem.width - 24 - 24 - 10 - 8 - 18)
                                        text: attachmentItem.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.weight: Font.DemiBold
                                        font.pixelSize: 13
                                        color: AppColors.surfaceForeground
                                    }
                                    Text {
                                        text: qsTr("Открыть PDF")
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        color: AppColors.surfaceForegroundVariant
                                    }
                                }
                                Item { width: 8; height: 1 }
                                AppIcon {
                                    objectName: "pmBubbleFileOpenIcon"
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "open_in_new"
                                    size: 18
                                    color: AppColors.surfaceForegroundVariant
                                }
                            }
                        }
                        AnimeRecommendationCard {
                            id: recommendation
                            visible: attachmentItem.recommends
                            maxWidth: Math.min(column.width, 390)
                            card: attachmentItem.modelData.card || ({})
                            onOpened: index => bubbleRow.titleOpened(attachmentItem.index, index)
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: !attachmentItem.recommends
                            cursorShape: Qt.PointingHandCursor
                            onClicked: bubbleRow.attachmentTapped(attachmentItem.index)
                            // A PDF held offers its link; any other view held
                            // is the message's own long press.
                            onPressAndHold: {
                                if (PointerHold.released())
                                    bubbleRow.attachmentTapped(attachmentItem.index)
                                else if (attachmentItem.modelData.kind === "pdf")
                                    bubbleRow.attachmentLinkActionsRequested(attachmentItem.index)
                                else
                                    bubbleRow.sheetRequested()
                            }
                        }
                    }
                }
            }
            // Each attachment view, and the strip, has 8 below; the text
            // another 8.
            Item { width: 1; height: attachmentGrid.shown ? 8 : 0 }
            Item { width: 1; height: attachmentGrid.shown && bubbleRow.content.showsText ? 8 : 0 }

            BbcodeText {
                id: messageText
                objectName: "pmBubbleText"
                visible: bubbleRow.content.showsText === true
                width: Math.min(implicitWidth, column.width)
                height: (bubbleRow.content.showsText === true) ? implicitHeight : 0
                text: bubbleRow.content.shownText || ""
                font.pixelSize: 14
                font.italic: bubbleRow.content.deleted === true
                color: bubbleRow.content.deleted === true ? "#9E9E9E" : AppColors.surfaceForeground
                linkTapAction: bubbleRow.openLink
                linkLongPressAction: bubbleRow.openLinkMenu
            }

            Item { width: 1; height: 6 }

            // Aligned to the bubble's end.
            Item {
                width: column.width
                height: metaRow.implicitHeight
                Row {
                    id: metaRow
                    objectName: "MessageMetaRow"
                    x: parent.width - width
                    spacing: 4
                AppIcon {
                    objectName: "pmMetaReply"
                    visible: bubbleRow.content.deleted !== true
                    anchors.verticalCenter: parent.verticalCenter
                    name: "reply"
                    size: 15
                    color: AppColors.surfaceForegroundVariant
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bubbleRow.replyRequested()
                    }
                }
                Text {
                    objectName: "pmMetaTime"
                    text: bubbleRow.timeText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    objectName: "pmMetaEdited"
                    visible: bubbleRow.message.isEdited
                    leftPadding: 4  // 8 after the time with the row's spacing
                    text: qsTr("изменено")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: AppColors.surfaceForegroundVariant
                }
                }
            }

            Item { width: 1; height: reactionChips.reactions.length > 0 ? 6 : 0 }
            ReactionChips {
                id: reactionChips
                width: column.width
                reactions: bubbleRow.content.deleted === true ? [] : (bubbleRow.content.reactions || [])
                onChipTapped: (key) => bubbleRow.reactionPicked(key)
            }
        }
    }
}
