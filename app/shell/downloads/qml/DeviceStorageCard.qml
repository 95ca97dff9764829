import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// How much of the device is used and how much the downloads take; the
// three-dot button and "Управление файлами" open the download settings.
Item {
    id: card
    objectName: "device-storage-card"
    property bool compact: false
    property string usedOfTotal: ""
    property string freeAndOffline: ""
    property real fraction: 0
    signal settingsRequested()
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: card.width
        spacing: card.compact ? 8 : 10
        Item {
            width: parent.width
            height: 32
            AppIcon {
                id: phone
                anchors.verticalCenter: parent.verticalCenter
                name: "smartphone"
                size: card.compact ? 20 : 22
                color: AppColors.primaryText
            }
            Text {
                anchors.left: phone.right
                anchors.leftMargin: 8
                anchors.right: more.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Память устройства")
                color: AppColors.surfaceForeground
                font.pixelSize: card.compact ? 14 : 15
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            ToolButton {
                id: more
                objectName: "device-storage-more"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                ToolTip.visible: more.hovered
                ToolTip.text: qsTrId("settings")
                contentItem: AppIcon { name: "more_vert"; size: 20; color: AppColors.surfaceForeground }
                onClicked: card.settingsRequested()
            }
        }
        Text {
            objectName: "device-storage-used"
            width: parent.width
            text: card.usedOfTotal
            color: AppColors.surfaceForeground
            font.pixelSize: card.compact ? 13 : 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        Rectangle {
            objectName: "device-storage-bar"
            width: parent.width
            height: card.compact ? 7 : 8
            radius: height / 2
            color: Qt.alpha(AppColors.surfaceForeground, 0.1)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, card.fraction))
                height: parent.height
                radius: parent.radius
                color: AppColors.primary
            }
        }
        Text {
            objectName: "device-storage-free"
            width: parent.width
            text: card.freeAndOffline
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 4
        }
        Button {
            objectName: "device-storage-manage"
            width: parent.width
            flat: true
            text: qsTr("Управление файлами")
            onClicked: card.settingsRequested()
        }
    }
}
