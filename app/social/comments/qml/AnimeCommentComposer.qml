import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Social.Comments

// The composer, above the list or under the comment being answered. Both
// forms share the sheet's text, spoiler box and sending state, so text typed
// in one form stays when the form changes.
Item {
    id: composer
    property AnimeCommentsSheetState sheetState: null
    property bool replyForm: false
    property string replyAuthor
    property real replyTargetId: -1
    objectName: composer.replyForm ? "anime-comment-reply-composer-" + composer.replyTargetId : "anime-comment-root-composer"
    // The reply form stands in its own rounded box under the comment.
    readonly property real boxPadding: composer.replyForm ? 10 : 0
    implicitHeight: column.height + 2 * composer.boxPadding

    Rectangle {
        objectName: composer.replyForm ? "anime-comment-reply-box-" + composer.replyTargetId : ""
        anchors.fill: parent
        visible: composer.replyForm
        radius: 12
        color: Qt.alpha(AppColors.primary, 0.05)
        border.width: 1
        border.color: Qt.alpha(AppColors.primary, 0.28)
    }

    // The whole composer is one tap region with its field: a tap between
    // its controls is no tap outside and keeps the keyboard.
    MouseArea {
        anchors.fill: parent
    }

    function takeFocus() { field.forceActiveFocus() }
    // Escape leaves the field (the reply form also closes, as its close
    // button does) and goes no further: the page around it would close.
    function leaveField() {
        if (!composer.sheetState) return
        composer.sheetState.dismissKeyboard()
        if (composer.replyForm) composer.sheetState.cancelReply()
        TapOutsideUnfocusAction.unfocus()
    }

    Connections {
        target: composer.sheetState
        function onComposerFocusWanted(target) {
            if ((composer.replyForm && target === composer.replyTargetId) || (!composer.replyForm && target < 0))
                field.forceActiveFocus()
        }
    }

    Column {
        id: column
        x: composer.boxPadding
        y: composer.boxPadding
        width: composer.width - 2 * composer.boxPadding
        spacing: 8
        Row {
            visible: composer.replyForm && composer.replyAuthor.trim().length > 0
            width: column.width
            spacing: 4
            Text {
                width: parent.width - closeButton.width - 4
                anchors.verticalCenter: parent.verticalCenter
                text: AppTexts.fill(qsTr("Ответ {author}"), {"author": composer.replyAuthor.trim()})
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 13
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            ToolButton {
                id: closeButton
                objectName: "anime-comment-reply-cancel"
                width: 28
                height: 28
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                onClicked: composer.sheetState.cancelReply()
            }
        }
        TextArea {
            id: field
            objectName: composer.replyForm ? "anime-comment-reply-input" : "anime-comment-root-input"
            width: column.width
            wrapMode: TextArea.Wrap
            placeholderText: composer.sheetState && composer.sheetState.signedIn
                             ? qsTr("Написать комментарий...") : qsTr("Написать комментарий как «Прохожий»...")
            text: composer.sheetState ? composer.sheetState.composerText : ""
            font.pixelSize: composer.replyForm ? 13 : 14
            topPadding: composer.replyForm ? 6 : 10
            bottomPadding: composer.replyForm ? 6 : 10
            background: Rectangle {
                radius: 10
                color: "transparent"
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? AppColors.primary : AppColors.outlineVariant
            }
            onTextChanged: if (composer.sheetState && composer.sheetState.composerText !== text) composer.sheetState.composerText = text
            onActiveFocusChanged: if (composer.sheetState) composer.sheetState.composerFocused = activeFocus
            onReleased: composer.sheetState.composerTapped(composer.replyForm ? composer.replyTargetId : -1)
            Keys.onEscapePressed: (event) => {
                event.accepted = true
                composer.leaveField()
            }
        }
        Row {
            width: column.width
            spacing: 6
            CheckBox {
                id: spoilerBox
                objectName: composer.replyForm ? "anime-comment-reply-spoiler" : "anime-comment-root-spoiler"
                anchors.verticalCenter: parent.verticalCenter
                checked: composer.sheetState ? composer.sheetState.spoilerChecked : false
                onToggled: composer.sheetState.spoilerChecked = checked
            }
            Text {
                id: spoilerLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Спойлер")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 13
                TapHandler { onTapped: composer.sheetState.spoilerChecked = !composer.sheetState.spoilerChecked }
            }
            Item {
                // The label's own width: it grows with the text scale.
                width: Math.max(0, parent.width - spoilerBox.width - spoilerLabel.width - sendButton.width - 18)
                height: 1
            }
            Button {
                id: sendButton
                objectName: composer.replyForm ? "anime-comment-reply-send-action" : "anime-comment-root-send-action"
                anchors.verticalCenter: parent.verticalCenter
                highlighted: true
                enabled: composer.sheetState !== null && !composer.sheetState.sending
                text: composer.sheetState && composer.sheetState.sending ? "" : qsTr("Отправить")
                onClicked: composer.sheetState.submitComment()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: composer.sheetState !== null && composer.sheetState.sending
                    running: visible
                }
            }
        }
    }
}
