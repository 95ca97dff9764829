pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The height-filling preview of favourite characters: rows of two compact
// cells, 124 high and 9 apart, as many as `availableHeight` holds; a cell
// without an entry stays empty.
Item {
    id: grid
    property var entries: []
    property real availableHeight: 0
    property bool busy: false
    property bool tv: false
    signal opened(int index)
    signal targetFocused(Item target)

    readonly property int rows: ProfileFavoritesRules.characterGridRows(grid.availableHeight, grid.entries.length)

    FavoriteCharacterRow {
        visible: grid.entries.length === 0
        width: grid.width
        entries: []
        busy: grid.busy
    }
    Grid {
        columns: 2
        spacing: 9
        Repeater {
            model: grid.entries.slice(0, 2 * grid.rows)
            delegate: FavoriteCharacterTile {
                required property var modelData
                required property int index
                objectName: "profile-favorites-adaptive-character-" + modelData.key
                width: (grid.width - 9) / 2
                height: 124
                compact: true
                entry: modelData
                tv: grid.tv
                onOpened: grid.opened(index)
                onTargetFocused: (target) => grid.targetFocused(target)
            }
        }
    }
}
