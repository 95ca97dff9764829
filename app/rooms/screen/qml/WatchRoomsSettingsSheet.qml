import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The rooms' two settings, a modal bottom sheet on the sheets' ground (it
// opens over the lobby, not inside a room, so it takes the app's inks);
// every change is stored at once.
Popup {
    id: sheet
    objectName: "watch-rooms-settings-popup"

    parent: Overlay.overlay
    modal: true
    width: Math.min(parent ? parent.width - 24 : 480, 520)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // On the bottom edge as it grows: its rows lay out once shown, and a sheet
    // grown below the window was squeezed to fit at its old place.
    bottomMargin: 0
    padding: 16
    background: SheetGround { sheetPopup: sheet }

    ColumnLayout {
        objectName: "watch-rooms-settings-sheet"
        anchors.fill: parent
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTr("Настройки комнат")
                color: AppColors.surfaceForeground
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
                    color: AppColors.surfaceForeground
                }
                ToolTip.visible: closeButton.hovered
                ToolTip.text: qsTr("Закрыть")
                onClicked: sheet.close()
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
