import QtQuick
import Quorvinel.Core.Ui

// Offline: the last loaded schedule shows; back online: it is being refreshed.
Rectangle {
    id: banner
    objectName: "schedule-network-banner"
    property bool restored: false

    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: banner.restored ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                           : AppColors.surfaceNeutral

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        AppIcon {
            name: banner.restored ? "wifi" : "wifi_off"
            size: 20
            color: banner.restored ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            width: row.width - 30
            anchors.verticalCenter: parent.verticalCenter
            text: banner.restored ? qsTr("Сеть снова доступна. Обновляем расписание…")
                                  : qsTr("Сеть недоступна. Показываем последнее загруженное расписание.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: banner.restored ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }
}
