import QtQuick
import Quorvinel.Core.Ui

// Where the unread messages start: a centred pill, 10 below it.
Item {
    id: pill
    objectName: "UnreadDividerPill"

    implicitWidth: frame.width
    implicitHeight: frame.height + 10

    Rectangle {
        id: frame
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(220, label.implicitWidth + 36)
        height: label.implicitHeight + 16
        radius: 16
        color: Qt.alpha(AppColors.primaryContainer, 0.94)
        border.width: 1
        border.color: Qt.alpha(AppColors.primary, 0.2)

        Text {
            id: label
            objectName: "UnreadDividerPillLabel"
            anchors.centerIn: parent
            text: qsTr("Непрочитанные сообщения")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppColors.primaryContainerForeground
        }
    }
}
