pragma ComponentBehavior: Bound
import QtQuick

// The desktop statistics column: two compact tiles, then four regular ones,
// in five rows of equal height.
Item {
    id: column
    objectName: "profile-game-stats"
    property var tiles: []
    property var pal
    readonly property real rowHeight: Math.max(0, (column.height - 4 * 6) / 5)
    Column {
        objectName: "profile-game-wide-stats"
        width: column.width
        spacing: 6
        Row {
            spacing: 6
            Repeater {
                model: column.tiles.slice(0, 2)
                delegate: ProfileGameStatTile {
                    required property var modelData
                    tile: modelData
                    pal: column.pal
                    form: "columnCompact"
                    width: (column.width - 6) / 2
                    height: column.rowHeight
                }
            }
        }
        Repeater {
            model: column.tiles.slice(2)
            delegate: ProfileGameStatTile {
                required property var modelData
                tile: modelData
                pal: column.pal
                form: "column"
                width: column.width
                height: column.rowHeight
            }
        }
    }
}
