import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Скачать серию?" with a box for not asking again. Answers once per
// question: confirmed only through "Скачать"; any other close is a refusal.
Popup {
    id: dialog
    // Takes the keys when it opens: Escape closes it, Tab stays inside.
    focus: true
    objectName: "episode-download-confirm"
    property string title: ""
    property string message: ""
    property bool dontAskAgain: false
    property bool answered: false

    signal answer(bool confirmed, bool dontAskAgain)

    function ask(title, message) {
        dialog.title = title;
        dialog.message = message;
        dialog.dontAskAgain = false;
        dialog.answered = false;
        dialog.open();
    }
    function finish(confirmed) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.answer(confirmed, dialog.dontAskAgain);
        dialog.close();
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(420, (dialog.parent ? dialog.parent.width : 420) - 48)
    x: dialog.parent ? (dialog.parent.width - dialog.width) / 2 : 0
    y: dialog.parent ? (dialog.parent.height - dialog.height) / 2 : 0
    padding: 24
    onClosed: dialog.finish(false)

    background: Rectangle {
        radius: 24
        color: AppColors.dialog
    }

    contentItem: Column {
        spacing: 16
        Text {
            objectName: "episode-download-confirm-title"
            width: parent.width
            text: dialog.title
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "episode-download-confirm-message"
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        CheckBox {
            objectName: "episode-download-confirm-dont-ask"
            text: qsTr("Больше не показывать")
            checked: dialog.dontAskAgain
            onToggled: dialog.dontAskAgain = checked
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "episode-download-confirm-cancel"
                text: qsTr("Отмена")
                flat: true
                onClicked: dialog.finish(false)
            }
            Button {
                objectName: "episode-download-confirm-ok"
                text: qsTr("Скачать")
                highlighted: true
                onClicked: dialog.finish(true)
            }
        }
    }
}
