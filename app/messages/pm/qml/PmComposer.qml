pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Composer
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Widgets
import Quorvinel.Messages

// The bottom of the conversation: the reply or edit bar, the picked files,
// and the composer bar with the attachment group, the field, the emoji
// button and the send button. Enter sends; Shift+Enter breaks the line.
Column {
    id: composer
    objectName: "pmComposer"

    required property PmDialogScreenState dialog
    // Below 370 the trailing buttons fold behind "Действия".
    readonly property bool narrow: composer.width < 370
    readonly property bool tvLayout: composer.dialog.usesTvLayout
    // The field that takes the text: the TV layout has its own row.
    readonly property TextArea field: composer.tvLayout ? tvInput : input
    readonly property alias tvSendButton: tvSend
    // The remote's keys on the TV row (focus: 2 composer, 3 send).
    signal tvKeyPressed(var event, int focus)

    function focusField() {
        if (!composer.field.activeFocus && !FormatMenuState.softKeyboardSuppressed)
            composer.field.forceActiveFocus()
    }

    // The attachment menu and the photo source sheet, made when first asked
    // for.
    function openChoices(entries, answer) {
        const sheet = choiceSheet.createObject(composer, { entries: entries }) as PmChoiceSheet
        sheet.chosen.connect(answer)
        sheet.open()
    }

    Component {
        id: choiceSheet
        PmChoiceSheet {}
    }

    Rectangle {
        id: replyBar
        objectName: "pmReplyBar"
        visible: composer.dialog.hasReplyOrEdit
        width: composer.width
        height: composer.dialog.hasReplyOrEdit ? 52 : 0
        color: AppColors.surface
        Rectangle {
            id: stripe
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 36
            radius: 2
            color: AppColors.primary
        }
        Column {
            anchors.left: stripe.right
            anchors.leftMargin: 10
            anchors.right: replyClose.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "pmReplyBarTitle"
                width: parent.width
                text: composer.dialog.replyBarTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: AppColors.primaryText
            }
            Text {
                objectName: "pmReplyBarExcerpt"
                width: parent.width
                text: composer.dialog.replyBarExcerpt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: AppColors.surfaceForegroundVariant
            }
        }
        ToolButton {
            id: replyClose
            objectName: "pmReplyBarClose"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForegroundVariant }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Отмена")
            onClicked: composer.dialog.cancelReplyOrEdit()
        }
    }

    Item {
        id: stripItem
        objectName: "pmAttachmentStrip"
        readonly property var strip: composer.dialog.attachmentStrip
        visible: (strip.count || 0) > 0
        width: composer.width
        height: ((strip.count || 0) > 0) ? 78 : 0
        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.outlineVariant
            Item {
                id: thumb
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 54
                height: 54
                readonly property var previews: stripItem.strip.previews || []
                Rectangle {
                    anchors.fill: parent
                    visible: !stripItem.strip.image
                    radius: 10
                    color: Qt.alpha(AppColors.error, 0.1)
                    AppIcon { anchors.centerIn: parent; name: "picture_as_pdf"; size: 28; color: AppColors.error }
                }
                Repeater {
                    model: thumb.previews
                    // Rounded 10 alone, 8 in the fanned gallery.
                    delegate: RoundedClip {
                        id: preview
                        required property string modelData
                        required property int index
                        readonly property bool single: thumb.previews.length === 1
                        objectName: "pmAttachmentStripPreview" + preview.index
                        x: preview.single ? 0 : 10 * preview.index
                        y: preview.single ? 0 : 6 * preview.index
                        width: preview.single ? 54 : 34
                        height: preview.width
                        radius: preview.single ? 10 : 8
                        Image {
                            anchors.fill: parent
                            source: preview.modelData
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 108
                            asynchronous: true
                        }
                    }
                }
            }
            Column {
                anchors.left: thumb.right
                anchors.leftMargin: 10
                anchors.right: stripClose.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: stripItem.strip.title || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: stripItem.strip.hint || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
            ToolButton {
                id: stripClose
                objectName: "pmAttachmentStripRemove"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: !composer.dialog.sendingAttachments
                contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForegroundVariant }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Убрать")
                onClicked: composer.dialog.clearPickedAttachments()
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "pmComposerBar"
        visible: !composer.tvLayout
        width: composer.width
        height: Math.max(48, Math.min(132, fieldBox.height)) + 16
        color: AppColors.surface
        // The bar's shadow falls upward, over the end of the thread.
        Rectangle {
            objectName: "pmComposerShadow"
            y: -height
            width: parent.width
            height: 8
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.28 : 0.08) }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }

        Row {
            id: row
            x: 8
            y: 8
            spacing: 8

            Rectangle {
                id: attachmentMenuCell
                visible: !composer.dialog.isEditing && !FormFactor.isDesktop
                width: (!composer.dialog.isEditing && !FormFactor.isDesktop) ? 48 : 0
                height: 48
                radius: 14
                color: AppColors.inputFill
                ToolButton {
                    id: attachmentMenuButton
                    objectName: "pm-composer-attachment-menu"
                    anchors.fill: parent
                    enabled: !composer.dialog.actionsDisabled
                    contentItem: AppIcon {
                        name: "attach_file"
                        size: 22
                        color: attachmentMenuButton.enabled ? AppColors.surfaceForeground
                                                            : AppColors.surfaceForegroundVariant
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Вложения и рекомендации")
                    onClicked: composer.dialog.openAttachmentMenu()
                }
            }

            Rectangle {
                id: attachmentGroup
                objectName: "pm-desktop-attachment-actions"
                visible: !composer.dialog.isEditing && FormFactor.isDesktop
                width: (!composer.dialog.isEditing && FormFactor.isDesktop) ? groupRow.width : 0
                height: 48
                radius: 14
                color: AppColors.inputFill
                Row {
                    id: groupRow
                    component GroupButton: ToolButton {
                        id: groupButton
                        property string iconName
                        property string tip
                        width: 38
                        height: 48
                        enabled: !composer.dialog.actionsDisabled
                        contentItem: AppIcon {
                            name: groupButton.iconName
                            size: 20
                            color: groupButton.enabled ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr(groupButton.tip)
                    }
                    GroupButton {
                        objectName: "pm-composer-recommend-action"
                        visible: !composer.dialog.isSelfDialog
                        iconName: "recommend"
                        tip: "Посоветовать аниме"
                        onClicked: composer.dialog.recommendAnimeFromView()
                    }
                    GroupButton {
                        objectName: "pm-composer-photo-action"
                        iconName: "photo_library"
                        tip: "Фото (до 3)"
                        onClicked: composer.dialog.pickPhotosFromView()
                    }
                    GroupButton {
                        objectName: "pm-composer-pdf-action"
                        visible: composer.dialog.peerIsAdministrator
                        iconName: "picture_as_pdf"
                        tip: "PDF"
                        onClicked: composer.dialog.pickPdfFromView()
                    }
                }
            }

            Rectangle {
                id: fieldBox
                objectName: "pmComposerFieldBox"
                width: composer.width - 16
                       - (!composer.dialog.isEditing && FormFactor.isDesktop ? attachmentGroup.width + 8 : 0)
                       - (!composer.dialog.isEditing && !FormFactor.isDesktop ? 48 + 8 : 0) - 8 - 48
                height: Math.max(48, Math.min(132, input.implicitHeight + 8))
                radius: 16
                color: AppColors.inputFill

                Flickable {
                    id: fieldScroll
                    x: 12
                    width: fieldBox.width - 12 - trailing.width - 4
                    height: fieldBox.height
                    contentHeight: input.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea {
                        id: input
                        objectName: "pmComposerField"
                        width: fieldScroll.width
                        topPadding: 14
                        bottomPadding: 14
                        leftPadding: 0
                        rightPadding: 0
                        background: null
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        font.pixelSize: 15
                        color: AppColors.surfaceForeground
                        placeholderText: composer.dialog.composerHint
                        placeholderTextColor: AppColors.surfaceForegroundVariant
                        readOnly: composer.dialog.sendingBlocked
                        enabled: !composer.dialog.busy
                        persistentSelection: true
                        Component.onCompleted: input.text = composer.dialog.composerText
                        onTextChanged: if (input.text !== composer.dialog.composerText) composer.dialog.composerText = input.text
                        onCursorPositionChanged: composer.dialog.composerCursor = input.cursorPosition
                        onActiveFocusChanged: composer.dialog.composerFocused = input.activeFocus
                        Keys.onPressed: (event) => {
                            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                                return
                            event.accepted = true
                            if (event.modifiers & Qt.ShiftModifier)
                                composer.dialog.insertComposerLineBreak(input.selectionStart, input.selectionEnd)
                            else
                                composer.dialog.sendFromComposer()
                        }
                        // Tags show styled as they are typed; the text goes out with its tags.
                        RichComposerTextController {
                            objectName: "pmComposerStyling"
                            textDocument: input.textDocument
                            primaryColor: AppColors.primary
                            surfaceContainerColor: AppColors.inputFill
                            outlineColor: AppColors.outline
                        }
                        ComposerContextMenu {
                            field: input
                            formattingOffered: !composer.dialog.busy && !composer.dialog.sendingBlocked
                        }
                    }
                }

                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.bottom: parent.bottom
                    ToolButton {
                        id: emojiButton
                        objectName: "pmComposerEmoji"
                        visible: !composer.narrow
                        width: !composer.narrow ? 40 : 0
                        height: 48
                        enabled: !composer.dialog.actionsDisabled
                        contentItem: AppIcon { name: "mood"; size: 22; color: AppColors.surfaceForegroundVariant }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Эмодзи")
                        onClicked: emojiSheet.open()
                    }
                    // Dictation (not on the TV layout nor while editing).
                    ToolButton {
                        id: micButton
                        objectName: "pmComposerDictation"
                        visible: !composer.narrow && !composer.dialog.usesTvLayout && !composer.dialog.isEditing
                        width: (!composer.narrow && !composer.dialog.usesTvLayout && !composer.dialog.isEditing) ? 40 : 0
                        height: 48
                        enabled: composer.dialog.dictationEnabled
                        contentItem: Item {
                            AnimatedMicIcon {
                                objectName: "pmComposerDictationIcon"
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                listening: composer.dialog.dictationListening
                                busy: composer.dialog.dictationAutoSend && !composer.dialog.dictationListening
                                unavailable: composer.dialog.speechUnavailable
                                color: composer.dialog.dictationListening ? AppColors.primary : AppColors.surfaceForegroundVariant
                            }
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: composer.dialog.dictationTooltip
                        onClicked: composer.dialog.toggleDictationFromView()
                    }
                    // Narrow: the emoji and the microphone folded into one
                    // button ("Действия").
                    ExpandableActionsButton {
                        id: foldedButton
                        objectName: "pmComposerFoldedActions"
                        visible: composer.narrow
                        width: composer.narrow ? 48 : 0
                        height: 48
                        actions: [
                            ToolButton {
                                id: foldedEmoji
                                objectName: "pmComposerFoldedEmoji"
                                width: 40
                                height: 48
                                enabled: !composer.dialog.actionsDisabled
                                contentItem: AppIcon { name: "mood"; size: 22; color: AppColors.surfaceForegroundVariant }
                                ToolTip.visible: hovered
                                ToolTip.text: qsTr("Эмодзи")
                                onClicked: emojiSheet.open()
                            },
                            ToolButton {
                                id: foldedDictation
                                objectName: "pmComposerFoldedDictation"
                                visible: !composer.dialog.usesTvLayout && !composer.dialog.isEditing
                                width: 40
                                height: 48
                                enabled: composer.dialog.dictationEnabled
                                contentItem: Item {
                                    AnimatedMicIcon {
                                        anchors.centerIn: parent
                                        width: 22
                                        height: 22
                                        listening: composer.dialog.dictationListening
                                        busy: composer.dialog.dictationAutoSend && !composer.dialog.dictationListening
                                        unavailable: composer.dialog.speechUnavailable
                                        color: composer.dialog.dictationListening ? AppColors.primary
                                                                                  : AppColors.surfaceForegroundVariant
                                    }
                                }
                                ToolTip.visible: hovered
                                ToolTip.text: composer.dialog.dictationTooltip
                                onClicked: composer.dialog.toggleDictationFromView()
                            }
                        ]
                    }
                }
            }

            RoundButton {
                id: sendButton
                objectName: "pmComposerSend"
                width: 48
                height: 48
                anchors.bottom: fieldBox.bottom
                enabled: !composer.dialog.busy && !composer.dialog.sendingBlocked
                contentItem: AppIcon {
                    name: composer.dialog.isEditing ? "check" : "send"
                    size: 22
                    color: sendButton.enabled ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
                }
                background: Rectangle {
                    radius: 24
                    color: sendButton.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.2)
                }
                ToolTip.visible: hovered
                ToolTip.text: composer.dialog.isEditing ? qsTr("Сохранить") : qsTr("Отправить")
                onClicked: composer.dialog.sendFromComposer()
            }
        }
    }

    // The TV layout's composer: the field and a focusable send button, no
    // emoji, files, recommendations or microphone. Up to four lines.
    Rectangle {
        id: tvBar
        objectName: "pmTvComposer"
        visible: composer.tvLayout
        width: composer.width
        height: composer.tvLayout ? tvFieldBox.height + 18 : 0
        color: AppColors.surface
        Rectangle {
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
        Rectangle {
            id: tvFieldBox
            x: 10
            y: 8
            width: Math.max(0, tvBar.width - 20 - 8 - tvSend.width)
            // One to four lines.
            height: Math.min(tvInput.implicitHeight, tvInput.topPadding + tvInput.bottomPadding
                                                     + 4 * Math.ceil(tvMetrics.lineSpacing))
            radius: 14
            color: AppColors.inputFill
            clip: true
            FontMetrics {
                id: tvMetrics
                font: tvInput.font
            }
            Flickable {
                id: tvScroll
                anchors.fill: parent
                contentHeight: tvInput.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TextArea {
                    id: tvInput
                    objectName: "pmTvComposerField"
                    width: tvScroll.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    background: null
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.pixelSize: 15
                    color: AppColors.surfaceForeground
                    placeholderText: composer.dialog.composerHint
                    placeholderTextColor: AppColors.surfaceForegroundVariant
                    readOnly: composer.dialog.sendingBlocked
                    enabled: !composer.dialog.busy
                    persistentSelection: true
                    Component.onCompleted: if (composer.tvLayout) tvInput.text = composer.dialog.composerText
                    onTextChanged: if (composer.tvLayout && tvInput.text !== composer.dialog.composerText) composer.dialog.composerText = tvInput.text
                    onCursorPositionChanged: {
                        if (!composer.tvLayout)
                            return
                        composer.dialog.composerCursor = tvInput.cursorPosition
                        // Past four lines the field scrolls to the caret.
                        const caret = tvInput.cursorRectangle
                        if (caret.y < tvScroll.contentY)
                            tvScroll.contentY = caret.y
                        else if (caret.y + caret.height + tvInput.bottomPadding > tvScroll.contentY + tvScroll.height)
                            tvScroll.contentY = caret.y + caret.height + tvInput.bottomPadding - tvScroll.height
                    }
                    onActiveFocusChanged: if (composer.tvLayout) composer.dialog.composerFocused = tvInput.activeFocus
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            event.accepted = true
                            if (event.modifiers & Qt.ShiftModifier)
                                composer.dialog.insertComposerLineBreak(tvInput.selectionStart, tvInput.selectionEnd)
                            else
                                composer.dialog.sendFromComposer()
                            return
                        }
                        composer.tvKeyPressed(event, 2)
                    }
                    ComposerContextMenu {
                        field: tvInput
                        formattingOffered: !composer.dialog.busy && !composer.dialog.sendingBlocked
                    }
                }
            }
        }
        ToolButton {
            id: tvSend
            objectName: "pmTvSend"
            x: tvBar.width - 10 - width
            anchors.bottom: tvFieldBox.bottom
            padding: 10
            focusPolicy: Qt.StrongFocus
            scale: tvSend.activeFocus ? 1.03 : 1
            enabled: !composer.dialog.busy && !composer.dialog.sendingBlocked
            contentItem: AppIcon {
                name: composer.dialog.isEditing ? "check" : "send"
                size: 24
                color: tvSend.enabled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
            onClicked: composer.dialog.sendFromComposer()
            Keys.onPressed: (event) => composer.tvKeyPressed(event, 3)
            FocusRing { shown: tvSend.activeFocus }
        }
    }

    PmEmojiSheet {
        id: emojiSheet
        emoji: composer.dialog.emojiSet()
        onPicked: (emoji) => composer.dialog.insertEmoji(emoji, Math.min(input.selectionStart, input.selectionEnd),
                                                         Math.max(input.selectionStart, input.selectionEnd))
    }

    // The composer takes the focus now, after the frame and 80 ms later.
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: composer.focusField()
    }
    Timer {
        id: refocusLater
        interval: 80
        onTriggered: composer.focusField()
    }

    Connections {
        target: composer.dialog
        function onComposerTextChanged() {
            // Setting the text moves the caret, which writes it back: read
            // the state's caret first.
            const cursor = composer.dialog.composerCursor
            const field = composer.field
            if (field.text !== composer.dialog.composerText)
                field.text = composer.dialog.composerText
            field.cursorPosition = Math.min(cursor, field.length)
        }
        function onAttachmentMenuRequested() {
            composer.openChoices(composer.dialog.attachmentMenuEntries(),
                                 (answer) => composer.dialog.answerAttachmentMenu(answer))
        }
        function onPhotoSourceRequested() {
            composer.openChoices([{ answer: "gallery", label: qsTr("Выбрать фото (до 3)"), subtitle: "",
                                    icon: "photo_library" }],
                                 (answer) => composer.dialog.answerPhotoSource(answer))
        }
        function onComposerFocusRequested() {
            composer.focusField()
            afterFrame.restart()
            refocusLater.restart()
        }
    }
}
