import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Asks once before an action that changes data; closing it any other way
// than the confirm button runs nothing.
Dialog {
    id: dialog
    property string text
    property string confirmText
    property string confirmKey
    property string confirmIcon
    signal confirmed()
    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    contentItem: Text {
        text: dialog.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 14
    }
    footer: Item {
        implicitHeight: 56
        Row {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 8
            Button {
                text: qsTr("Отмена")
                flat: true
                onClicked: dialog.reject()
            }
            Button {
                objectName: dialog.confirmKey
                icon.name: dialog.confirmIcon
                text: dialog.confirmText
                highlighted: true
                onClicked: dialog.accept()
            }
        }
    }
    onAccepted: dialog.confirmed()
}
