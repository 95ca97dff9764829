import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Posts

// The warning before a link from a user's text opens. "Открыть" answers true
// with the box's tick; "Отмена", Escape and a tap outside open nothing.
Dialog {
    id: dialog
    objectName: "externalLinkWarningDialog"
    required property ExternalLinkWarningRequest request
    property bool confirmed: false
    property bool dontShowAgain: false

    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(420, (dialog.parent ? dialog.parent.width : 420) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 18

    onClosed: dialog.request.finish(dialog.confirmed, dialog.dontShowAgain)

    background: Rectangle {
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    header: TranslatedText {
        objectName: "externalLinkWarningTitle"
        sourceText: "Переход по ссылке"
        padding: 18
        bottomPadding: 0
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 18
        font.weight: Font.Bold
    }

    Column {
        width: dialog.availableWidth
        spacing: 10
        TranslatedText {
            width: parent.width
            sourceText: "Вы переходите по внешней ссылке. Будьте осторожны: не вводите пароли, карты и личные данные на неизвестных сайтах."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
        TextEdit {
            objectName: "externalLinkWarningLink"
            width: parent.width
            text: dialog.request.link
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            color: AppColors.primaryText
            font.pixelSize: 12
        }
        CheckBox {
            objectName: "externalLinkWarningDontShow"
            checked: dialog.dontShowAgain
            onToggled: dialog.dontShowAgain = checked
            text: qsTr("Больше не показывать")
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "externalLinkWarningOpen"
            flat: true
            contentItem: TranslatedText {
                sourceText: "Открыть"
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.weight: Font.Bold
            }
            onClicked: {
                dialog.confirmed = true
                dialog.close()
            }
        }
        Button {
            objectName: "externalLinkWarningCancel"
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
