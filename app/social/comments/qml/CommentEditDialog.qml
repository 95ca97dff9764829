import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Editing a comment: "Сохранить" answers the field's text, "Отмена" nothing.
Dialog {
    id: dialog
    objectName: "commentEditDialog"
    property string text
    signal done(var result)
    title: qsTr("Редактировать комментарий")
    modal: true
    // The field takes the keys at once: a popup without focus gives none.
    focus: true
    onOpened: field.forceActiveFocus()
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    ScrollView {
        width: parent ? parent.width : 0
        implicitHeight: Math.min(Math.max(field.implicitHeight, 72), 180)
        AppTextArea {
            id: field
            objectName: "commentEditField"
            text: dialog.text
            placeholderText: qsTr("Текст комментария")
            wrapMode: TextArea.Wrap
            focus: true
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            objectName: "commentEditSave"
            text: qsTr("Сохранить")
            highlighted: true
            onClicked: dialog.accept()
        }
    }
    onAccepted: dialog.done(field.text)
    onRejected: dialog.done(undefined)
}
