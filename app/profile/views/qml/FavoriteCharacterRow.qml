pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The fixed preview of favourite characters: compact tiles side by side in
// equal widths, 9 apart, or the empty text.
Item {
    id: row
    property var entries: []
    property bool busy: false
    property bool tv: false
    signal opened(int index)
    signal targetFocused(Item target)

    readonly property int count: row.entries.length
    implicitHeight: row.count === 0 ? empty.implicitHeight : 124

    FavoritesEmptyState {
        id: empty
        visible: row.count === 0
        width: row.width
        text: row.busy ? "Загружаем любимых героев…" : "Пока нет любимых героев."
        icon: "favorite_border"
    }
    Row {
        spacing: 9
        Repeater {
            model: row.entries
            delegate: FavoriteCharacterTile {
                required property var modelData
                required property int index
                objectName: "profile-favorites-character-" + modelData.key
                width: (row.width - 9 * (row.count - 1)) / row.count
                compact: true
                entry: modelData
                tv: row.tv
                onOpened: row.opened(index)
                onTargetFocused: (target) => row.targetFocused(target)
            }
        }
    }
}
