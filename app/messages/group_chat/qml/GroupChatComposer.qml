pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Composer
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.GroupChats
import Quorvinel.Messages

// The bottom of the conversation: the reply or edit banner, the composer
// bar (attachment actions, the input with the emoji and dictation controls,
// the send button) and the emoji panel. Enter sends; Shift+Enter breaks the
// line. Below 370 px the emoji and dictation controls fold into "Действия".
Column {
    id: composer
    objectName: "groupChatComposer"

    required property GroupChatScreenState chat
    // The window's width, not the composer's: beside the rail the composer
    // is narrower than the window.
    readonly property bool narrow: (composer.Window.window ? composer.Window.width : composer.width) < 370
    readonly property alias field: input

    signal recommendRequested()
    signal photosRequested()

    // Not while the emoji panel is open (it stands in for the keyboard) nor
    // while the format menu holds the keyboard.
    function focusField() {
        if (!composer.chat.emojiPanelOpen && !FormatMenuState.softKeyboardSuppressed && !input.activeFocus)
            input.forceActiveFocus()
    }

    Rectangle {
        id: banner
        objectName: "groupChatComposerBanner"
        // It grows and shrinks over 200 ms, keeping its last texts while it
        // goes, and shows nothing outside its height meanwhile.
        visible: banner.height > 0
        clip: true
        width: composer.width
        height: composer.chat.bannerShown ? 52 : 0
        color: AppColors.surface
        Behavior on height { NumberAnimation { duration: 200 } }
        property string title
        property string line
        Binding on title {
            when: composer.chat.bannerShown
            value: composer.chat.bannerTitle
            restoreMode: Binding.RestoreNone
        }
        Binding on line {
            when: composer.chat.bannerShown
            value: composer.chat.bannerLine
            restoreMode: Binding.RestoreNone
        }

        Rectangle {
            id: accent
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 34
            radius: 1.5
            color: AppColors.primary
        }
        Column {
            anchors.left: accent.right
            anchors.leftMargin: 10
            anchors.right: bannerClose.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "groupChatBannerTitle"
                width: parent.width
                text: banner.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Bold
                color: AppColors.primaryText
            }
            Text {
                objectName: "groupChatBannerLine"
                width: parent.width
                text: banner.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: AppColors.surfaceForegroundVariant
            }
        }
        MouseArea {
            anchors.fill: parent
            anchors.rightMargin: bannerClose.width + 8
            cursorShape: Qt.PointingHandCursor
            onClicked: composer.chat.jumpToBannerTarget()
        }
        ToolButton {
            id: bannerClose
            objectName: "groupChatBannerClose"
            focusPolicy: Qt.TabFocus
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForegroundVariant }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Отмена")
            onClicked: composer.chat.clearComposerTargets()
        }
    }

    // The photos the next send carries.
    Rectangle {
        id: photoStrip
        objectName: "groupChatPhotoStrip"
        visible: composer.chat.pendingPhotoRows.length > 0
        width: composer.width
        height: composer.chat.pendingPhotoRows.length > 0 ? 70 : 0
        color: AppColors.surface

        Item {
            id: thumbs
            x: 12
            y: 8
            width: 54
            height: 54
            Repeater {
                model: composer.chat.pendingPhotoRows
                Rectangle {
                    id: thumb
                    required property var modelData
                    required property int index
                    readonly property bool single: composer.chat.pendingPhotoRows.length === 1
                    x: thumb.single ? 0 : 10 * thumb.index
                    y: thumb.single ? 0 : 6 * thumb.index
                    width: thumb.single ? 54 : 34
                    height: width
                    radius: 8
                    clip: true
                    color: AppColors.inputFill
                    border.width: thumb.single ? 0 : 1
                    border.color: AppColors.surface
                    RoundedClip {
                        objectName: "groupChatPendingThumbClip" + thumb.index
                        anchors.fill: parent
                        anchors.margins: thumb.border.width
                        radius: thumb.radius - thumb.border.width
                        Image {
                            anchors.fill: parent
                            source: thumb.modelData.source
                            sourceSize.width: 108
                            sourceSize.height: 108
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                    }
                }
            }
        }
        Column {
            anchors.left: thumbs.right
            anchors.leftMargin: 10
            anchors.right: stripClose.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "groupChatPhotoStripTitle"
                width: parent.width
                text: composer.chat.photoStripTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
            Text {
                objectName: "groupChatPhotoStripLine"
                width: parent.width
                text: composer.chat.photoStripLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
        }
        ToolButton {
            id: stripClose
            objectName: "groupChatPhotoStripClose"
            focusPolicy: Qt.TabFocus
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            enabled: !composer.chat.sendingPhotos
            contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForegroundVariant }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Убрать")
            onClicked: composer.chat.clearPendingPhotos()
        }
    }

    Rectangle {
        id: bar
        objectName: "groupChatComposerBar"
        width: composer.width
        height: fieldBox.height + 16
        color: AppColors.surface
        Rectangle {
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }

        // A press on a composer control leaves the focus in the input;
        // the keyboard still reaches the controls by Tab.
        component BarButton: ToolButton {
            id: barButton
            property string iconName
            property string tip
            focusPolicy: Qt.TabFocus
            width: 40
            height: 48
            contentItem: AppIcon {
                name: barButton.iconName
                size: 22
                color: barButton.enabled ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
            }
            ToolTip.visible: hovered
            ToolTip.text: barButton.tip
        }
        // The dictation control, inline or folded: the animated microphone.
        component MicButton: BarButton {
            id: micControl
            property string iconObjectName
            tip: composer.chat.dictationLabel
            enabled: composer.chat.dictationEnabled
            onClicked: composer.chat.pressDictation()
            contentItem: Item {
                AnimatedMicIcon {
                    objectName: micControl.iconObjectName
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    listening: composer.chat.dictating
                    busy: composer.chat.dictationSending
                    unavailable: composer.chat.speechUnavailable
                    color: micControl.enabled ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                }
            }
        }

        Row {
            x: 8
            y: 8
            spacing: 8

            // Other form factors: one button opens the attachment sheet.
            Rectangle {
                id: attachmentMenuCell
                visible: !FormFactor.isDesktop
                width: FormFactor.isDesktop ? 0 : 48
                height: 48
                radius: 14
                color: AppColors.inputFill
                anchors.bottom: fieldBox.bottom
                BarButton {
                    objectName: "group-composer-attachment-menu"
                    anchors.fill: parent
                    iconName: "attach_file"
                    tip: qsTr("Вложения и рекомендации")
                    enabled: !composer.chat.controlsLocked
                    onClicked: composer.chat.openAttachmentSheet()
                }
            }

            Rectangle {
                id: attachmentGroup
                objectName: "group-desktop-attachment-actions"
                visible: FormFactor.isDesktop
                width: FormFactor.isDesktop ? groupRow.width : 0
                height: 48
                radius: 14
                color: AppColors.inputFill
                anchors.bottom: fieldBox.bottom
                Row {
                    id: groupRow
                    BarButton {
                        objectName: "group-composer-recommend-action"
                        width: 38
                        iconName: "recommend"
                        tip: qsTr("Посоветовать аниме")
                        enabled: composer.chat.attachmentActionsEnabled
                        onClicked: composer.recommendRequested()
                    }
                    BarButton {
                        objectName: "group-composer-photo-action"
                        width: 38
                        iconName: "photo_library"
                        tip: qsTr("Фото (до 3)")
                        enabled: composer.chat.attachmentActionsEnabled
                        onClicked: composer.photosRequested()
                    }
                }
            }

            Rectangle {
                id: fieldBox
                objectName: "groupChatComposerFieldBox"
                width: composer.width - 16 - attachmentGroup.width - attachmentMenuCell.width - 8 - 8 - 48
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
                        objectName: "groupChatComposerField"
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
                        placeholderText: composer.chat.composerHint
                        placeholderTextColor: AppColors.surfaceForegroundVariant
                        readOnly: !composer.chat.inputEnabled
                        persistentSelection: true
                        Component.onCompleted: input.text = composer.chat.composerText
                        onTextChanged: if (input.text !== composer.chat.composerText) composer.chat.composerText = input.text
                        onPressed: composer.chat.closeEmojiPanel()
                        Keys.onPressed: (event) => {
                            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                                return
                            event.accepted = true
                            if (event.modifiers & Qt.ShiftModifier) {
                                composer.chat.insertNewlineAtSelection(Math.min(input.selectionStart, input.selectionEnd),
                                                                       Math.max(input.selectionStart, input.selectionEnd))
                            } else if (event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier) {
                                composer.chat.sendFromComposer()
                            }
                        }
                        ComposerContextMenu {
                            objectName: "groupChatComposerMenu"
                            field: input
                            formattingOffered: composer.chat.inputEnabled
                        }
                    }
                }

                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.bottom: parent.bottom

                    BarButton {
                        id: emojiButton
                        objectName: "groupChatComposerEmoji"
                        visible: !composer.narrow
                        width: composer.narrow ? 0 : 40
                        iconName: composer.chat.emojiPanelOpen ? "keyboard" : "mood"
                        tip: qsTr("Эмодзи")
                        enabled: !composer.chat.controlsLocked
                        onClicked: composer.chat.toggleEmojiPanel()
                    }
                    MicButton {
                        id: micButton
                        objectName: "groupChatComposerDictation"
                        iconObjectName: "groupChatComposerDictationIcon"
                        visible: !composer.narrow
                        width: composer.narrow ? 0 : 40
                    }
                    // Narrow: the same actions folded into one button.
                    ExpandableActionsButton {
                        id: foldedButton
                        objectName: "groupChatComposerFolded"
                        visible: composer.narrow
                        width: composer.narrow ? 48 : 0
                        actions: [
                            BarButton {
                                objectName: "groupChatFoldedEmoji"
                                iconName: composer.chat.emojiPanelOpen ? "keyboard" : "mood"
                                tip: qsTr("Эмодзи")
                                enabled: !composer.chat.controlsLocked
                                onClicked: composer.chat.toggleEmojiPanel()
                            },
                            MicButton {
                                objectName: "groupChatFoldedDictation"
                                iconObjectName: "groupChatFoldedDictationIcon"
                            }
                        ]
                    }
                }
            }

            RoundButton {
                id: sendButton
                objectName: "groupChatComposerSend"
                focusPolicy: Qt.TabFocus
                width: 48
                height: 48
                anchors.bottom: fieldBox.bottom
                enabled: !composer.chat.sendBlocked
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !composer.chat.sendBusy
                        name: composer.chat.editing ? "check" : "send"
                        size: 22
                        color: sendButton.enabled ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
                    }
                    AppBusyIndicator {
                        objectName: "groupChatComposerSendRing"
                        anchors.centerIn: parent
                        visible: composer.chat.sendBusy
                        running: visible
                        width: 20
                        height: 20
                        strokeWidth: 2.2
                    }
                }
                background: Rectangle {
                    radius: 24
                    color: sendButton.enabled ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.2)
                }
                ToolTip.visible: hovered
                ToolTip.text: composer.chat.editing ? qsTr("Сохранить") : qsTr("Отправить")
                onClicked: composer.chat.sendFromComposer()
            }
        }
    }

    GroupChatEmojiPanel {
        width: composer.width
        open: composer.chat.emojiPanelOpen
        emoji: composer.chat.emojiSet
        onPicked: (emoji) => composer.chat.insertEmoji(emoji, Math.min(input.selectionStart, input.selectionEnd),
                                                       Math.max(input.selectionStart, input.selectionEnd))
    }

    // The input takes the focus now, after the frame and 80 ms later.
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

    Component {
        id: attachmentSheet
        PmChoiceSheet {}
    }

    Connections {
        target: composer.chat
        function onAttachmentSheetRequested(entries) {
            const sheet = attachmentSheet.createObject(composer, { entries: entries }) as PmChoiceSheet
            sheet.chosen.connect((answer) => composer.chat.answerAttachmentSheet(answer))
            sheet.open()
        }
        function onComposerTextChanged() {
            if (input.text === composer.chat.composerText)
                return
            input.text = composer.chat.composerText
            input.cursorPosition = Math.min(composer.chat.composerCursor, input.length)
        }
        function onComposerFocusRequested() {
            composer.focusField()
            afterFrame.restart()
            refocusLater.restart()
        }
        function onComposerFocusReleased() { input.focus = false }
    }
}
