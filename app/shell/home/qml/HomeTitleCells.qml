import QtQuick
import Quorvinel.Shell.Home

// The section's titles as AnimeCard cells: a grid of poster cards, or
// one column of list rows. A cell makes its card once it comes within
// `buffer` of the visible band (viewTop to viewBottom, in the cells' own
// coordinates) and keeps it; the card is incubated, so where the window
// drives incubation a page of titles is built over several frames instead
// of stalling one.
// The cells and their cards reach this file's ids; they are made in its
// context.
// qmllint disable unqualified
Grid {
    id: cells
    property var rows: null
    property bool gridForm: true
    property int cardColumns: 2
    property real tileWidth: 160
    property real tileHeight: 290
    property real viewTop: 0
    property real viewBottom: 0
    property real buffer: 0
    // A list row's height before its card is made: the shortest a row
    // gets, so no row is placed above where it ends up.
    property real rowEstimate: 100
    signal opened(var animeId)

    Repeater {
        model: cells.rows
        Item {
            id: cell
            objectName: "homeTitleCell"
            required property var anime
            required property int index
            readonly property real rowHeight: cells.gridForm ? cells.tileHeight : cells.rowEstimate
            // Before the grid places the cell, its place if every row
            // above were as short as can be.
            readonly property real placedTop: Math.max(cell.y, Math.floor(cell.index / Math.max(cells.columns, 1))
                                                         * (cell.rowHeight + cells.spacing))
            readonly property bool near: cell.placedTop < cells.viewBottom + cells.buffer
                                         && cell.placedTop + cell.rowHeight > cells.viewTop - cells.buffer
            property bool made: false
            onNearChanged: {
                if (cell.near)
                    cell.made = true;
            }
            Component.onCompleted: cell.made = cell.near
            // A card still incubating ends with its cell, not after it.
            Component.onDestruction: card.active = false
            width: cells.tileWidth
            height: cells.gridForm ? cells.tileHeight : (card.item ? (card.item as Item).height : cells.rowEstimate)

            Loader {
                id: card
                active: cell.made
                asynchronous: true
                sourceComponent: AnimeCard {
                    anime: cell.anime
                    grid: cells.gridForm
                    columns: cells.cardColumns
                    cellWidth: cells.gridForm ? cells.tileWidth : 0
                    width: cells.tileWidth
                    height: cells.gridForm ? cells.tileHeight : implicitHeight
                    onTapped: cells.opened(cell.anime.id)
                }
            }
        }
    }
}
