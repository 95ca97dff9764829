import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Why the library shows, and the way back: "Вернуться в онлайн" checks the
// network at once; while it checks the button waits, disabled.
Item {
    id: card
    objectName: "offline-mode-card"
    required property CatalogScreenState screenState
    property bool compact: false
    readonly property bool checking: card.screenState.offlineNetworkCheckRunning
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: card.width
        spacing: card.compact ? 8 : 10
        Row {
            width: parent.width
            spacing: 8
            AppIcon {
                id: cloud
                name: "cloud_off"
                size: card.compact ? 20 : 22
                color: AppColors.primaryText
            }
            Text {
                width: parent.width - cloud.width - 8
                text: qsTrId("offline_welcome_title")
                color: AppColors.surfaceForeground
                font.pixelSize: card.compact ? 14 : 15
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
        Text {
            width: parent.width
            text: qsTrId("offline_welcome_message")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 8
            elide: Text.ElideRight
        }
        Button {
            id: back
            objectName: "offline-return-online"
            width: parent.width
            height: card.compact ? 36 : 40
            enabled: !card.checking
            readonly property color labelColor: back.enabled ? "white" : Qt.alpha(AppColors.surfaceForeground, 0.38)
            onClicked: card.screenState.returnOnlineFromView()
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    width: Math.min(implicitWidth, back.availableWidth)
                    AppBusyIndicator {
                        visible: card.checking
                        running: card.checking
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                    }
                    AppIcon {
                        visible: !card.checking
                        anchors.verticalCenter: parent.verticalCenter
                        name: "travel_explore"
                        size: 18
                        color: back.labelColor
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, back.availableWidth - 26)
                        text: card.checking ? qsTr("Проверяем сеть...") : qsTr("Вернуться в онлайн")
                        color: back.labelColor
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
