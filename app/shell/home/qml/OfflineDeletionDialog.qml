import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The question before every delete of downloads: "Удалить" answers yes,
// the cancel button and every other close no.
Popup {
    id: dialog
    objectName: "offline-deletion-dialog"
    property string title: ""
    property string message: ""
    property bool answered: false
    signal answer(bool confirmed)

    function ask(title, message) {
        dialog.title = title;
        dialog.message = message;
        dialog.answered = false;
        dialog.open();
    }
    function finish(yes) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.answer(yes);
        dialog.close();
    }

    parent: T.Overlay.overlay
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
            objectName: "offline-deletion-title"
            width: parent.width
            text: dialog.title
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "offline-deletion-message"
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "offline-deletion-cancel"
                text: qsTrId("cancel")
                flat: true
                onClicked: dialog.finish(false)
            }
            Button {
                objectName: "offline-deletion-confirm"
                text: qsTr("Удалить")
                icon.name: "delete"
                highlighted: true
                onClicked: dialog.finish(true)
            }
        }
    }
}
