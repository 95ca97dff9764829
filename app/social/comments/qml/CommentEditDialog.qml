import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Composer

// Editing a comment: "Сохранить" answers the field's text, "Отмена" nothing.
// qmllint disable unqualified
Dialog {
    id: dialog
    objectName: "commentEditDialog"
    property string text
    // The composer's format menu on the field's selection (post comments).
    property bool formatMenu: false
    signal done(var result)
    title: qsTr("Редактировать комментарий")
    modal: true
    // The field takes the keys at once: a popup without focus gives none.
    focus: true
    onOpened: editField.forceActiveFocus()
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    ScrollView {
        width: parent ? parent.width : 0
        implicitHeight: Math.min(Math.max(editField.implicitHeight, 72), 180)
        AppTextArea {
            id: editField
            objectName: "commentEditField"
            text: dialog.text
            placeholderText: qsTr("Текст комментария")
            wrapMode: TextArea.Wrap
            persistentSelection: true
            focus: true
            // The format menu for post comments, the standard one otherwise.
            ComposerContextMenu {
                objectName: "commentEditFormatMenu"
                field: editField
                formattingOffered: dialog.formatMenu
            }
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "commentEditSave"
            text: qsTr("Сохранить")
            highlighted: true
            onClicked: dialog.accept()
        }
        Button {
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.reject()
        }
    }
    onAccepted: dialog.done(editField.text)
    onRejected: dialog.done(undefined)
}
