import QtQuick

// Centres its content in a column no wider than maxWidth (inside the
// padding); narrower parents give the content their full width.
Item {
    id: box
    property real maxWidth: 1680
    property real padding: 0
    default property alias content: column.data
    readonly property alias columnItem: column

    Item {
        id: column
        objectName: "centeredMaxWidthColumn"
        width: Math.max(0, Math.min(box.width - 2 * box.padding, box.maxWidth))
        height: Math.max(0, box.height - 2 * box.padding)
        x: (box.width - column.width) / 2
        y: box.padding
    }
}
