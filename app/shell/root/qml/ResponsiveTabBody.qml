import QtQuick

// A root tab's body: its page centred in a column no wider than maxWidth,
// or the full width when maxWidth is 0.
Item {
    id: body
    property real maxWidth: 0
    default property alias content: column.data

    Item {
        id: column
        objectName: body.objectName + "Column"
        width: body.maxWidth > 0 ? Math.min(body.width, body.maxWidth) : body.width
        height: body.height
        x: (body.width - column.width) / 2
    }
}
