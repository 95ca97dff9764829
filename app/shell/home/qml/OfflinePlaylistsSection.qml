pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell.Home

// "ПЛЕЙЛИСТЫ" at the bottom of the offline library: one tile per playlist,
// or two suggestions while there is none; a tile opens the playlist's sheet.
OfflinePanel {
    id: section
    objectName: "offline-playlists-section"
    property CatalogScreenState screenState: null
    readonly property var tiles: section.screenState ? section.screenState.offlinePlaylistTiles : []

    Column {
        width: parent.width
        spacing: 8
        OfflineSectionHeader {
            width: parent.width
            icon: "playlist_play"
            heading: qsTr("ПЛЕЙЛИСТЫ")
            Button {
                objectName: "offline-playlists-create"
                text: qsTr("Создать плейлист")
                icon.name: "add"
                flat: true
                onClicked: section.screenState.createOfflinePlaylistFromView(0)
            }
        }
        Repeater {
            model: section.tiles
            delegate: OfflinePlaylistTile {
                required property var modelData
                width: parent.width
                objectName: "offline-playlist-" + modelData.id
                icon: "playlist_play"
                title: modelData.title
                subtitle: modelData.subtitle
                onTapped: sheet.show(modelData.id, modelData.title)
            }
        }
        Repeater {
            model: section.tiles.length === 0
                   ? [{ title: qsTr("Избранное"), subtitle: qsTr("Создайте плейлист для скачанных тайтлов") },
                      { title: qsTr("Для путешествий"), subtitle: qsTr("Соберите серии, которые хотите смотреть без сети") }]
                   : []
            delegate: OfflinePlaylistTile {
                required property var modelData
                required property int index
                width: parent.width
                objectName: "offline-playlist-suggestion-" + index
                icon: "playlist_add"
                boldTitle: true
                title: modelData.title
                subtitle: modelData.subtitle
                onTapped: section.screenState.createOfflinePlaylistFromView(0)
            }
        }
    }

    OfflinePlaylistSheet {
        id: sheet
        screenState: section.screenState
    }
}
