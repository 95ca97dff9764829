import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile

// A short profile text (city, signature): one field, "Отмена" and
// "Сохранить". A one-line field finishes the input with the action key, a
// longer one takes new lines. Cancelling or dismissing saves nothing.
Dialog {
    id: dialog
    objectName: "profileTextEditDialog"
    required property ProfileTextEditRequest request
    property bool saved: false
    readonly property bool multiLine: dialog.request.maximumLines > 1
    readonly property string text: dialog.multiLine ? area.text : line.text

    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(420 + 2 * dialog.padding, (dialog.parent ? dialog.parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 18

    function save() {
        dialog.saved = true
        dialog.close()
    }

    // Typing goes on after the text it holds, not before it.
    onOpened: {
        const field = dialog.multiLine ? area : line
        field.cursorPosition = field.length
        field.forceActiveFocus()
    }
    onClosed: dialog.request.finish(dialog.saved, dialog.text)

    background: Rectangle {
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    header: Text {
        objectName: "profileTextEditTitle"
        text: dialog.request.title
        padding: 18
        bottomPadding: 0
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.surfaceForeground
        font.pixelSize: 18
        font.weight: Font.Bold
    }

    Item {
        width: dialog.availableWidth
        implicitHeight: dialog.multiLine ? areaBox.height : line.implicitHeight

        TextField {
            id: line
            objectName: "profileTextEditLine"
            visible: !dialog.multiLine
            width: parent.width
            text: dialog.request.initialText
            placeholderText: dialog.request.hint
            maximumLength: dialog.request.maximumLength > 0 ? dialog.request.maximumLength : 32767
            EnterKey.type: Qt.EnterKeyDone
            selectByMouse: true
            // The action key only finishes the input.
            onAccepted: line.focus = false
        }

        ScrollView {
            id: areaBox
            visible: dialog.multiLine
            width: parent.width
            height: Math.min(area.implicitHeight, area.lineHeight * dialog.request.maximumLines + area.topPadding
                             + area.bottomPadding)
            AppTextArea {
                id: area
                objectName: "profileTextEditArea"
                readonly property real lineHeight: Math.ceil(fontMetrics.lineSpacing)
                text: dialog.request.initialText
                placeholderText: dialog.request.hint
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                EnterKey.type: Qt.EnterKeyReturn
                // TextArea has no length limit of its own.
                onTextChanged: {
                    const limit = dialog.request.maximumLength
                    if (limit > 0 && area.length > limit) {
                        area.remove(limit, area.length)
                        area.cursorPosition = area.length
                    }
                }
                FontMetrics {
                    id: fontMetrics
                    font: area.font
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "profileTextEditSave"
            flat: true
            contentItem: TranslatedText {
                sourceText: "Сохранить"
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.weight: Font.Bold
            }
            onClicked: dialog.save()
        }
        Button {
            objectName: "profileTextEditCancel"
            flat: true
            contentItem: TranslatedText {
                sourceText: "Отмена"
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
            }
            onClicked: dialog.close()
        }
    }
}
