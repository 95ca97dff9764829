import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The login change: one field of at most 25 characters with its count, the
// rules and the interval note. "Сохранить" closes with the typed login,
// trimmed, in `typedLogin`; cancelling or dismissing leaves it undefined
// (Dialog's own `result` is final and not ours to redeclare).
Dialog {
    id: dialog
    objectName: "loginChangeDialog"
    property string initialText
    property bool administrator: false
    property var typedLogin: undefined

    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(420 + 2 * dialog.padding, (dialog.parent ? dialog.parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 18

    onOpened: field.forceActiveFocus()

    background: Rectangle {
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    header: Text {
        text: "Сменить логин"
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
        TextField {
            id: field
            objectName: "loginChangeField"
            width: parent.width
            text: dialog.initialText
            placeholderText: qsTr("Новый логин")
            maximumLength: 25
            selectByMouse: true
            onAccepted: field.focus = false
        }
        Text {
            objectName: "loginChangeCount"
            anchors.right: parent.right
            text: field.length + "/25"
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Text {
            width: parent.width
            text: "Можно использовать буквы, цифры, - и _. Латиницу и кириллицу смешивать нельзя. Символов - и _ — не больше двух."
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "loginChangeInterval"
            width: parent.width
            text: dialog.administrator ? qsTr("Администраторы могут менять логин раз в 30 дней.")
                                       : qsTr("Обычные пользователи могут менять логин раз в 180 дней.")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "loginChangeSave"
            flat: true
            contentItem: Text {
                text: "Сохранить"
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.weight: Font.Bold
            }
            onClicked: {
                dialog.typedLogin = field.text.trim();
                dialog.close();
            }
        }
        Button {
            objectName: "loginChangeCancel"
            flat: true
            contentItem: Text {
                text: qsTr("Отмена")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
            }
            onClicked: dialog.close()
        }
    }
}
