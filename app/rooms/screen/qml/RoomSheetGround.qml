import QtQuick

// The ground of a room's bottom sheet with only its top corners rounded: it
// reaches `radius` below the sheet, under the window's bottom edge, so the
// bottom corners stay square.
Rectangle {
    objectName: "room-sheet-ground"
    width: parent ? parent.width : 0
    height: (parent ? parent.height : 0) + radius
}
