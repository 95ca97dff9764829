import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// "Новый плейлист": one name field (at most 64 characters, focused); the
// name comes back from "Создать" or the field's done key, nothing from the
// cancel button or any other close.
Popup {
    id: dialog
    objectName: "new-playlist-dialog"
    property bool answered: false
    signal answer(var name)

    function ask() {
        field.text = "";
        dialog.answered = false;
        dialog.open();
        field.forceActiveFocus();
    }
    function finish(name) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.answer(name);
        dialog.close();
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(420, (dialog.parent ? dialog.parent.width : 420) - 48)
    x: dialog.parent ? (dialog.parent.width - dialog.width) / 2 : 0
    y: dialog.parent ? (dialog.parent.height - dialog.height) / 2 : 0
    padding: 24
    onClosed: dialog.finish(null)
    background: Rectangle {
        radius: 24
        color: AppColors.dialog
    }
    Column {
        width: parent.width
        spacing: 16
        Text {
            width: parent.width
            text: qsTr("Новый плейлист")
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Text {
            text: qsTr("Название")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        TextField {
            id: field
            objectName: "new-playlist-name"
            width: parent.width
            placeholderText: qsTr("Например, Для путешествий")
            maximumLength: 64
            onAccepted: dialog.finish(field.text)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "new-playlist-cancel"
                text: qsTrId("cancel")
                flat: true
                onClicked: dialog.finish(null)
            }
            Button {
                objectName: "new-playlist-create"
                text: qsTr("Создать")
                highlighted: true
                onClicked: dialog.finish(field.text)
            }
        }
    }
}
