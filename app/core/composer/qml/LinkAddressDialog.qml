import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Composer

// "Добавить ссылку": one address field; Enter confirms like "Добавить".
// Cancelling or dismissing answers nothing.
Dialog {
    id: dialog
    objectName: "linkAddressDialog"
    required property LinkAddressRequest request
    property bool confirmed: false

    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(380, (dialog.parent ? dialog.parent.width : 380) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 18

    function confirm() {
        dialog.confirmed = true
        dialog.close()
    }

    onOpened: address.forceActiveFocus()
    onClosed: dialog.request.finish(dialog.confirmed, address.text)

    background: Rectangle {
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    header: TranslatedText {
        objectName: "linkAddressDialogTitle"
        sourceText: "Добавить ссылку"
        padding: 18
        bottomPadding: 0
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 18
        font.weight: Font.Bold
    }

    Column {
        width: dialog.availableWidth
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: qsTr("Адрес ссылки")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        TextField {
            id: address
            objectName: "linkAddressField"
            width: parent.width
            text: dialog.request.prefill
            placeholderText: "https://example.com"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            EnterKey.type: Qt.EnterKeyDone
            selectByMouse: true
            onAccepted: dialog.confirm()
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "linkAddressAdd"
            flat: true
            contentItem: TranslatedText {
                sourceText: "Добавить"
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.weight: Font.Bold
            }
            onClicked: dialog.confirm()
        }
        Button {
            objectName: "linkAddressCancel"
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
