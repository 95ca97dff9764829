import QtQuick
import QtQuick.Controls
import Quorvinel.Core

// "Приписка для {name}": one line of at most 64 characters; "Сохранить"
// answers the trimmed text (an empty one too), "Отмена", Escape or a tap
// outside answer nothing.
Dialog {
    id: dialog
    objectName: "groupChatMemberTitleDialog"
    property string userName
    property string initialText
    signal done(var result)
    property bool answered: false
    function answer(value) {
        if (dialog.answered) return;
        dialog.answered = true;
        dialog.done(value);
        dialog.close();
    }

    title: AppTexts.fill(qsTr("Приписка для {name}"), { "name": dialog.userName })
    modal: true
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        input.text = dialog.initialText.substring(0, 64);
        input.forceActiveFocus();
        input.selectAll();
    }
    onClosed: dialog.answer(null)

    TextField {
        id: input
        objectName: "groupChatMemberTitleInput"
        width: dialog.availableWidth
        maximumLength: 64
        placeholderText: qsTr("Например: «Дизайнер», «Саппорт», «Легенда чата»…")
        selectByMouse: true
        onAccepted: dialog.answer(input.text.trim())
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "groupChatMemberTitleSave"
            text: qsTr("Сохранить")
            highlighted: true
            onClicked: dialog.answer(input.text.trim())
        }
        Button {
            objectName: "groupChatMemberTitleCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.answer(null)
        }
    }
}
