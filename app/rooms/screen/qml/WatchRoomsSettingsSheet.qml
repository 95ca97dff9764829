import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The rooms' two settings; every change is stored at once.
Rectangle {
    id: sheet
    objectName: "watch-rooms-settings-sheet"
    signal closeRequested()

    implicitHeight: content.implicitHeight + 32
    radius: 28
    color: WatchRoomDarkTheme.panel

    // Only the top corners are round: the sheet stands on the bottom edge.
    Rectangle {
        z: -1
        anchors.bottom: parent.bottom
        width: parent.width
        height: sheet.radius
        color: sheet.color
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTr("Настройки комнат")
                color: WatchRoomDarkTheme.text
                font.pixelSize: 18
                font.weight: Font.Black
            }
            ToolButton {
                id: closeButton
                objectName: "watch-rooms-settings-close"
                contentItem: AppIcon {
                    objectName: "watch-rooms-settings-close-icon"
                    name: "close"
                    size: 22
                    color: WatchRoomDarkTheme.text
                }
                WatchRoomDarkToolTip {
                    text: qsTr("Закрыть")
                    visible: closeButton.hovered
                }
                onClicked: sheet.closeRequested()
            }
        }
        RoomSettingToggleTile {
            objectName: "watch-rooms-landscape-tile"
            Layout.fillWidth: true
            icon: "group"
            title: qsTr("Комнаты просмотра")
            description: qsTr("Входить в комнату сразу в фиксированном горизонтальном виде.")
            value: AppSettings.forceLandscapeWatchRooms
            onToggled: (on) => AppSettings.forceLandscapeWatchRooms = on
        }
        RoomSettingToggleTile {
            objectName: "watch-rooms-animations-tile"
            Layout.fillWidth: true
            icon: "image_not_supported"
            title: qsTr("Отключить анимацию")
            description: qsTr("Отключает анимированные рамки, аватарки, фото и бегущие эффекты в комнатах общего просмотра.")
            value: AppSettings.watchRoomsAnimationsDisabled
            onToggled: (on) => AppSettings.watchRoomsAnimationsDisabled = on
        }
    }
}
