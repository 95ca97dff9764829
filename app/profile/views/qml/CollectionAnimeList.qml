pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The collection's titles: the availability line, then every title, 9 apart;
// each with the remove button when the collection offers removal.
Item {
    id: list
    objectName: "profile-favorites-collection-anime"
    // [{postId, title, poster, busy}]
    property var entries: []
    property real limit: 0
    property bool removable: false
    property bool tv: false
    signal open(int index)
    // What the list needs to show all of itself.
    readonly property real contentHeight: list.entries.length === 0 ? emptyState.implicitHeight + 48
                                                                     : column.implicitHeight
    // The title by its post id: the rows move while a removal is asked.
    signal remove(real postId)

    FavoritesEmptyState {
        id: emptyState
        objectName: "profile-favorites-collection-anime-empty"
        visible: list.entries.length === 0
        anchors.fill: parent
        fill: true
        icon: "movie"
        text: "Любимые аниме появятся здесь."
    }
    AppFlickable {
        visible: list.entries.length > 0
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: list.width
            spacing: 9
            CollectionAvailabilitySummary {
                width: parent.width
                entries: list.entries.length
                available: list.entries.length
                limit: list.limit
            }
            Repeater {
                model: list.entries
                delegate: FavoriteAnimeTile {
                    required property var modelData
                    required property int index
                    objectName: "profile-favorites-collection-anime-" + modelData.postId
                    width: column.width
                    entry: modelData
                    removable: list.removable
                    removing: modelData.busy === true
                    tv: list.tv
                    onOpened: list.open(index)
                    onRemoveRequested: list.remove(modelData.postId)
                }
            }
        }
    }
}
