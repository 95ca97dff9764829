pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The fixed preview of favourite titles: a tile per entry, 9 apart, or the
// empty text.
Column {
    id: list
    property var entries: []
    property bool busy: false
    property bool tv: false
    signal opened(int index)
    signal targetFocused(Item target)

    spacing: 9
    FavoritesEmptyState {
        visible: list.entries.length === 0
        width: list.width
        text: list.busy ? "Загружаем любимые аниме…" : "Пока нет любимых аниме."
        icon: "favorite_border"
    }
    Repeater {
        model: list.entries
        delegate: FavoriteAnimeTile {
            required property var modelData
            required property int index
            objectName: "profile-favorites-anime-" + modelData.postId
            width: list.width
            entry: modelData
            tv: list.tv
            onOpened: list.opened(index)
            onTargetFocused: (target) => list.targetFocused(target)
        }
    }
}
