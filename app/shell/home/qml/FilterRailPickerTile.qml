import QtQuick

// The filter rail's picker tile.
FilterPickerTile {
    objectName: "filterRailPickerTile"
    sheet: false
}
