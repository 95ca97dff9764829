import QtQuick
import Quorvinel.Core.Ui

// While the status loads or changes: a ring in the tint and the card's caption.
Item {
    id: busyRow
    objectName: "my-list-status-loading"
    property color tint: "#4A90FF"
    property bool inList: false
    implicitHeight: 42

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        AppBusyIndicator {
            objectName: "my-list-status-loading-ring"
            width: 22
            height: 22
            running: busyRow.visible
            color: busyRow.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            width: busyRow.width - 34
            text: busyRow.inList ? qsTr("Статус в моём списке") : qsTr("Добавить в список")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
