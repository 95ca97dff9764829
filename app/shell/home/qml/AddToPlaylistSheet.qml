pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Adds a downloaded title to one of the offline playlists, or makes a new
// playlist that receives it.
OfflineBottomSheet {
    id: sheet
    objectName: "add-to-playlist-sheet"
    required property CatalogScreenState screenState
    property var animeId: 0
    readonly property var rows: sheet.visible ? (sheet.screenState.offlinePlaylistTiles, sheet.screenState.addToPlaylistRows(sheet.animeId)) : []

    function show(id) {
        sheet.animeId = id;
        sheet.open();
    }

    Connections {
        target: sheet.screenState
        function onAddToPlaylistSheetCloseRequested() { sheet.close(); }
    }

    Column {
        width: parent.width
        spacing: 10
        Text {
            text: qsTr("Добавить в плейлист")
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        ListView {
            id: list
            visible: sheet.rows.length > 0
            width: parent.width
            height: Math.min(contentHeight, sheet.screenHeight * 0.46)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "add-to-playlist-" + row.modelData.id
                width: list.width
                height: 56
                enabled: !row.modelData.contained
                contentItem: Row {
                    spacing: 14
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.contained ? "playlist_add_check" : "playlist_add"
                        size: 22
                        color: AppColors.primaryText
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                        }
                        Text {
                            text: row.modelData.subtitle
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                }
                onClicked: sheet.screenState.addTitleToOfflinePlaylistFromView(sheet.animeId, row.modelData.id)
            }
        }
        Text {
            objectName: "add-to-playlist-none"
            visible: sheet.rows.length === 0
            width: parent.width
            text: qsTr("Плейлистов пока нет. Создайте первый и тайтл добавится туда автоматически.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "add-to-playlist-create"
            width: parent.width
            text: qsTr("Создать плейлист")
            icon.name: "add"
            onClicked: {
                const id = sheet.animeId;
                sheet.close();
                sheet.screenState.createOfflinePlaylistFromView(id);
            }
        }
    }
}
