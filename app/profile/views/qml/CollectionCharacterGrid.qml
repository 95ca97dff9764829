pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The collection's characters: the availability line over a grid of 4, 3
// or 2 columns (from 700, from 470, below), cells 0.88 or 0.83 as wide as
// high, 10 apart.
Item {
    id: grid
    objectName: "profile-favorites-collection-characters"
    // [{key, name, image, animeTitle, busy}]
    property var entries: []
    property real limit: 0
    property bool removable: false
    property bool tv: false
    signal open(int index)
    // What the list needs to show all of itself.
    readonly property real contentHeight: grid.entries.length === 0 ? emptyState.implicitHeight + 48
                                                                     : column.implicitHeight
    // The hero by its identity key: the rows move while a removal is asked.
    signal remove(string key)

    readonly property var metrics: ProfileFavoritesRules.collectionGrid(grid.width)
    readonly property int columns: grid.metrics.columns
    readonly property real cellWidth: Math.max(0, (grid.width - 10 * (grid.columns - 1)) / grid.columns)
    readonly property real cellHeight: grid.cellWidth / grid.metrics.aspectRatio

    FavoritesEmptyState {
        id: emptyState
        objectName: "profile-favorites-collection-characters-empty"
        visible: grid.entries.length === 0
        anchors.fill: parent
        fill: true
        icon: "face"
        text: "Добавляй героев кнопкой «+» в полной новости аниме."
    }
    AppFlickable {
        visible: grid.entries.length > 0
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: grid.width
            spacing: 10
            CollectionAvailabilitySummary {
                width: parent.width
                entries: grid.entries.length
                available: grid.entries.length
                limit: grid.limit
            }
            Grid {
                objectName: "profile-favorites-collection-grid"
                columns: grid.columns
                spacing: 10
                Repeater {
                    model: grid.entries
                    delegate: FavoriteCharacterTile {
                        required property var modelData
                        required property int index
                        objectName: "profile-favorites-collection-character-" + modelData.key
                        width: grid.cellWidth
                        height: grid.cellHeight
                        entry: modelData
                        removable: grid.removable
                        removing: modelData.busy === true
                        tv: grid.tv
                        onOpened: grid.open(index)
                        onRemoveRequested: grid.remove(modelData.key)
                    }
                }
            }
        }
    }
}
