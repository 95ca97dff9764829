import QtQuick

// The filter sheet's picker tile.
FilterPickerTile {
    objectName: "filterSheetPickerTile"
    sheet: true
}
