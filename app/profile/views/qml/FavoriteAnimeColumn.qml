pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The height-filling preview of favourite titles: as many tiles of 80, 9
// apart, as `availableHeight` holds, from the top; the empty text without
// entries.
Item {
    id: column
    property var entries: []
    property real availableHeight: 0
    property bool busy: false
    property bool tv: false
    signal opened(int index)
    signal targetFocused(Item target)

    readonly property int shown: ProfileFavoritesRules.animeColumnCount(column.availableHeight, column.entries.length)

    FavoriteAnimeList {
        visible: column.entries.length === 0
        width: column.width
        entries: []
        busy: column.busy
    }
    Column {
        spacing: 9
        width: column.width
        Repeater {
            model: column.entries.slice(0, column.shown)
            delegate: FavoriteAnimeTile {
                required property var modelData
                required property int index
                objectName: "profile-favorites-adaptive-anime-" + modelData.postId
                width: column.width
                height: 80
                entry: modelData
                tv: column.tv
                onOpened: column.opened(index)
                onTargetFocused: (target) => column.targetFocused(target)
            }
        }
    }
}
