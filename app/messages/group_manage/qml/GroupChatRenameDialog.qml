import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Название беседы": the current title to edit; "Сохранить" answers the
// trimmed text, "Отмена", Escape or a tap outside answer nothing.
Dialog {
    id: dialog
    objectName: "groupChatRenameDialog"
    property string initialText
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (dialog.answered) return;
        dialog.answered = true;
        dialog.done(value);
        dialog.close();
    }

    title: qsTr("Название беседы")
    modal: true
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        titleField.text = dialog.initialText.substring(0, 80);
        titleField.input.forceActiveFocus();
        titleField.input.selectAll();
    }
    onClosed: dialog.answer(null)

    GroupChatTitleField {
        id: titleField
        width: dialog.availableWidth
        label: qsTr("Название беседы")
        onAccepted: dialog.answer(titleField.text.trim())
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "groupChatRenameSave"
            text: qsTr("Сохранить")
            highlighted: true
            onClicked: dialog.answer(titleField.text.trim())
        }
        Button {
            objectName: "groupChatRenameCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.answer(null)
        }
    }
}
