import QtQuick
import Quorvinel.Core.Ui

// The centred note that stands in for an empty list.
Rectangle {
    id: note
    property string text

    implicitHeight: label.implicitHeight + 28
    radius: 14
    color: Qt.alpha(AppColors.surfaceForeground, 0.05)
    Text {
        id: label
        objectName: "daily-wheel-empty-note-text"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr(note.text)
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: AppColors.surfaceForegroundVariant
    }
}
