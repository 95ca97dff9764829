import QtQuick

// One title's cell of the home section: it makes its `card` once it comes
// within the `band`'s buffer of the visible band (the band's viewTop to
// viewBottom, in the cells' own coordinates) and keeps it. The card is
// incubated, so where the window drives incubation a page of titles is
// built over several frames instead of stalling one.
Item {
    id: cell
    required property var anime
    required property int index
    // Where the cell starts, also before its container has placed it, and
    // the height its row has until the card is made.
    property real placedTop: cell.y
    property real rowHeight: 0
    // The cells' container, with viewTop, viewBottom and buffer. Read from
    // it at once: copies of the three would change one after the other, and
    // a band made of a new bottom and an old top spans the rows a jump
    // passes over.
    property var band: null
    property alias card: loader.sourceComponent
    readonly property Item cardItem: loader.item as Item
    readonly property bool near: cell.band !== null
                                 && cell.placedTop < cell.band.viewBottom + cell.band.buffer
                                 && cell.placedTop + cell.rowHeight > cell.band.viewTop - cell.band.buffer
    property bool made: false
    onNearChanged: {
        if (cell.near)
            cell.made = true;
    }
    Component.onCompleted: cell.made = cell.near
    // A card still incubating ends with its cell, not after it.
    Component.onDestruction: loader.active = false

    Loader {
        id: loader
        active: cell.made
        asynchronous: true
    }
}
