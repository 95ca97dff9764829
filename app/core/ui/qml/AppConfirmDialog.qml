import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A yes/no question: "Нет" answers false, "Да" true; closing it is a no.
Dialog {
    id: dialog
    objectName: "appConfirmDialog"
    property string text
    // Labels of the two buttons, for questions that name their action.
    property string noText: qsTr("Нет")
    property string yesText: qsTr("Да")
    signal done(var result)
    modal: true
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    contentItem: Text {
        text: dialog.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 14
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 12
        spacing: 8
        Button {
            objectName: "appConfirmYes"
            text: dialog.yesText
            highlighted: true
            onClicked: dialog.accept()
        }
        Button {
            objectName: "appConfirmNo"
            text: dialog.noText
            flat: true
            onClicked: dialog.reject()
        }
    }
    onAccepted: dialog.done(true)
    onRejected: dialog.done(false)
}
