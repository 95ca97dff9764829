pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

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
    property string timeText

    signal actionsRequested(real x, real y)
    signal reactionPicked(string key)
    signal attachmentTapped(int index)
    signal inviteOpened()

    readonly property bool mine: bubbleRow.message.isMine
    // Opaque, so the sharp corner's patch does not show through.
    readonly property color fill: bubbleRow.mine ? Qt.tint(AppColors.pageBackground, Qt.alpha(AppColors.primary, 0.22))
                                                 : AppColors.card
    // The width the content wants, before the bubble's limit.
    readonly property int attachmentCount: (bubbleRow.content.attachments || []).length
    readonly property real naturalWidth: Math.max(
        metaRow.implicitWidth,
        bubbleRow.content.showsText === true ? messageText.implicitWidth : 0,
        bubbleRow.content.quote ? quoteText.implicitWidth + 20 : 0,
        bubbleRow.content.showForward === true ? Math.max(forwardFrom.implicitWidth, forwardPreview.implicitWidth) + 20 : 0,
        bubbleRow.content.hasInvite === true ? 260 : 0,
        bubbleRow.content.attachmentLayout === "strip" ? bubbleRow.attachmentCount * 120 - 8
            : bubbleRow.attachmentCount > 0 ? 280 : 0,
        (bubbleRow.content.reactions || []).length * 56)

    implicitHeight: bubble.height + 8
    height: implicitHeight

    Item {
        id: bubble
        objectName: "pmMessageBubble" + bubbleRow.index
        y: 4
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
            width: 16
            height: 16
            anchors.bottom: parent.bottom
            x: bubbleRow.mine ? parent.width - width : 0
            radius: 4
            color: bubbleRow.fill
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onPressed: (mouse) => {
                const at = mapToItem(null, mouse.x, mouse.y)
                bubbleRow.actionsRequested(at.x, at.y)
            }
            onPressAndHold: bubbleRow.actionsRequested(-1, -1)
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
                height: visible ? quoteText.height + 16 : 0
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.06)
                Text {
                    id: quoteText
                    x: 10
                    y: 8
                    width: parent.width - 20
                    text: bubbleRow.content.quote || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: AppColors.surfaceForeground
                }
            }
            Item { width: 1; height: bubbleRow.content.quote ? 8 : 0 }

            Rectangle {
                objectName: "pmBubbleForward"
                visible: bubbleRow.content.showForward === true
                width: Math.min(Math.max(forwardFrom.implicitWidth, forwardPreview.implicitWidth) + 20, column.width)
                height: visible ? forwardColumn.implicitHeight + 16 : 0
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.06)
                Column {
                    id: forwardColumn
                    x: 10
                    y: 8
                    width: parent.width - 20
                    spacing: 4
                    Text {
                        id: forwardFrom
                        width: parent.width
                        text: qsTr("Переслано из беседы ") + "«" + (bubbleRow.content.forwardTitle || "") + "»"
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: AppColors.primary
                    }
                    Text {
                        width: parent.width
                        text: qsTr("От ") + (bubbleRow.content.forwardUser || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: AppColors.surfaceForegroundVariant
                    }
                    Text {
                        id: forwardPreview
                        width: parent.width
                        text: bubbleRow.content.forwardPreview || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppColors.surfaceForeground
                    }
                }
            }
            Item { width: 1; height: bubbleRow.content.showForward ? 8 : 0 }

            Rectangle {
                objectName: "pmBubbleInvite"
                visible: bubbleRow.content.hasInvite === true
                width: Math.min(260, column.width)
                height: visible ? inviteColumn.implicitHeight + 24 : 0
                radius: 16
                border.width: 1
                border.color: Qt.alpha(AppColors.primary, 0.35)
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.alpha(AppColors.primary, 0.2) }
                    GradientStop { position: 1; color: Qt.alpha(AppColors.surface, 0.55) }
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
                            AppIcon { anchors.centerIn: parent; name: "live_tv"; size: 22; color: AppColors.primary }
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
                    Row {
                        spacing: 8
                        Rectangle {
                            objectName: "InvitePlayerChip"
                            height: playerLabel.implicitHeight + 10
                            width: playerLabel.implicitWidth + 35
                            radius: height / 2
                            color: Qt.alpha(AppColors.primary, 0.12)
                            Row {
                                anchors.centerIn: parent
                                spacing: 5
                                AppIcon { name: "tv"; size: 14; color: AppColors.primary }
                                Text {
                                    id: playerLabel
                                    text: bubbleRow.content.invitePlayer || ""
                                    font.weight: Font.ExtraBold
                                    font.pixelSize: 11
                                    color: AppColors.primary
                                }
                            }
                        }
                        Button {
                            objectName: "pmBubbleInviteEnter"
                            text: qsTr("Войти в комнату")
                            onClicked: bubbleRow.inviteOpened()
                        }
                    }
                }
            }
            Item { width: 1; height: bubbleRow.content.hasInvite ? 8 : 0 }

            Flow {
                objectName: "pmBubbleAttachments"
                width: column.width
                spacing: 8
                visible: bubbleRow.content.attachmentLayout !== undefined && bubbleRow.content.attachmentLayout !== "none"
                Repeater {
                    model: bubbleRow.content.attachments || []
                    delegate: Item {
                        id: attachmentItem
                        required property var modelData
                        required property int index
                        readonly property bool strip: bubbleRow.content.attachmentLayout === "strip"
                        readonly property bool image: attachmentItem.modelData.kind === "image"
                        width: strip ? 112 : Math.min(column.width, 280)
                        height: strip ? 112 : image ? width / attachmentItem.modelData.aspect
                                              : attachmentItem.modelData.kind === "recommendation" ? recommendation.height
                                              : 56
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: Qt.alpha(AppColors.primary, 0.08)
                            border.width: attachmentItem.image ? 0 : 1
                            border.color: AppColors.outlineVariant
                            clip: true
                            Image {
                                anchors.fill: parent
                                visible: attachmentItem.image
                                source: attachmentItem.image ? attachmentItem.modelData.url : ""
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            Row {
                                visible: !attachmentItem.image && attachmentItem.modelData.kind !== "recommendation"
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                AppIcon { name: "picture_as_pdf"; size: 24; color: AppColors.error }
                                Column {
                                    Text {
                                        width: 170
                                        text: attachmentItem.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.weight: Font.DemiBold
                                        font.pixelSize: 13
                                        color: AppColors.surfaceForeground
                                    }
                                    Text {
                                        text: qsTr("Открыть PDF")
                                        font.pixelSize: 11
                                        color: AppColors.surfaceForegroundVariant
                                    }
                                }
                            }
                            Column {
                                id: recommendation
                                visible: attachmentItem.modelData.kind === "recommendation"
                                x: 12
                                width: parent.width - 24
                                topPadding: 10
                                bottomPadding: 10
                                spacing: 4
                                Text {
                                    text: (attachmentItem.modelData.titles || []).length > 1 ? qsTr("Подборка аниме")
                                                                                               : qsTr("Совет аниме")
                                    font.weight: Font.Bold
                                    font.pixelSize: 13
                                    color: AppColors.primary
                                }
                                Repeater {
                                    model: attachmentItem.modelData.titles || []
                                    Text {
                                        required property string modelData
                                        width: recommendation.width
                                        text: modelData
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: AppColors.surfaceForeground
                                    }
                                }
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: bubbleRow.attachmentTapped(attachmentItem.index)
                        }
                    }
                }
            }
            Item { width: 1; height: bubbleRow.content.attachmentLayout !== "none" && bubbleRow.content.showsText ? 8 : 0 }

            Text {
                id: messageText
                objectName: "pmBubbleText"
                visible: bubbleRow.content.showsText === true
                width: Math.min(implicitWidth, column.width)
                text: bubbleRow.content.shownText || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.italic: bubbleRow.content.deleted === true
                color: bubbleRow.content.deleted === true ? "#9E9E9E" : AppColors.surfaceForeground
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
                    spacing: 8
                Text {
                    text: bubbleRow.timeText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    visible: bubbleRow.message.isEdited
                    text: qsTr("изменено")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: AppColors.surfaceForegroundVariant
                }
                }
            }

            Flow {
                objectName: "ReactionChips"
                visible: (bubbleRow.content.reactions || []).length > 0
                width: column.width
                topPadding: 6
                spacing: 6
                Repeater {
                    model: bubbleRow.content.reactions || []
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        height: 26
                        width: chipText.implicitWidth + 16
                        radius: 13
                        color: chip.modelData.mine ? Qt.alpha(AppColors.primary, 0.25) : Qt.rgba(0, 0, 0, 0.06)
                        border.width: chip.modelData.mine ? 1 : 0
                        border.color: AppColors.primary
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData.emoji + " " + chip.modelData.count
                            font.pixelSize: 12
                            color: AppColors.surfaceForeground
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: bubbleRow.reactionPicked(chip.modelData.key)
                        }
                    }
                }
            }
        }
    }
}
