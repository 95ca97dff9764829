import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A small explanation over the window: a title, a text and "Понятно".
Popup {
    id: dialog
    property string title
    property string text
    readonly property real screenWidth: dialog.parent ? dialog.parent.width : 0
    readonly property real screenHeight: dialog.parent ? dialog.parent.height : 0

    modal: true
    dim: true
    padding: 20
    width: Math.min(420, dialog.screenWidth - 32)
    height: column.implicitHeight + 40
    x: (dialog.screenWidth - dialog.width) / 2
    y: (dialog.screenHeight - dialog.height) / 2
    background: Rectangle {
        color: AppColors.dialog
        radius: 24
    }
    Column {
        id: column
        width: dialog.width - 40
        spacing: 14
        Text {
            width: parent.width
            text: qsTr(dialog.title)
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: qsTr(dialog.text)
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        Button {
            anchors.right: parent.right
            flat: true
            text: qsTr("Понятно")
            onClicked: dialog.close()
        }
    }
}
