import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// A question of the offline library: the text button answers no, the
// filled one yes; Escape and a press outside count as no.
Popup {
    id: dialog
    property string title: ""
    property string message: ""
    property string cancelText: qsTrId("cancel")
    property string confirmText: ""
    property string confirmIcon: ""
    property bool answered: false
    signal answer(bool confirmed)

    function ask() {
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
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(440, (dialog.parent ? dialog.parent.width : 440) - 48)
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
            width: parent.width
            text: dialog.title
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Flow {
            anchors.right: parent.right
            layoutDirection: Qt.RightToLeft
            width: parent.width
            spacing: 8
            Button {
                objectName: dialog.objectName + "-confirm"
                text: dialog.confirmText
                icon.name: dialog.confirmIcon
                onClicked: dialog.finish(true)
            }
            Button {
                objectName: dialog.objectName + "-cancel"
                text: dialog.cancelText
                flat: true
                onClicked: dialog.finish(false)
            }
        }
    }
}
