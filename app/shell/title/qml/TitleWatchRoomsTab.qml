import QtQuick
import Quorvinel.Core.Ui

// Stands in for the title's watch rooms tab.
Rectangle {
    id: tab
    objectName: "titleWatchRoomsTab"
    property var anime: null
    color: AppColors.pageBackground
    Text {
        anchors.centerIn: parent
        text: qsTr("Комнаты")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 16
    }
}
