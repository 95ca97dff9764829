import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The hub's question before an action that hides or destroys: "Отмена"
// and any other way of closing answer no, the filled confirm button yes.
Dialog {
    id: dialog
    objectName: "hubConfirmDialog"
    property string body
    property string confirmLabel
    signal done(var result)
    property bool answered: false

    modal: true
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    contentItem: Text {
        objectName: "hubConfirmBody"
        text: dialog.body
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
            objectName: "hubConfirmYes"
            text: dialog.confirmLabel
            highlighted: true
            onClicked: {
                dialog.answered = true;
                dialog.done(true);
                dialog.close();
            }
        }
        Button {
            objectName: "hubConfirmCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.close()
        }
    }
    onClosed: if (!dialog.answered) dialog.done(false)
}
