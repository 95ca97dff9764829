import QtQuick
import Quorvinel.Shell.Home

// The section's titles as AnimeCard cells: a grid of poster cards, or
// one column of list rows, each made near the visible band (HomeLazyCell).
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
        HomeLazyCell {
            id: cell
            objectName: "homeTitleCell"
            rowHeight: cells.gridForm ? cells.tileHeight : cells.rowEstimate
            // Before the grid places the cell, its place if every row
            // above were as short as can be.
            placedTop: Math.max(cell.y, Math.floor(cell.index / Math.max(cells.columns, 1))
                                          * (cell.rowHeight + cells.spacing))
            band: cells
            width: cells.tileWidth
            height: cells.gridForm ? cells.tileHeight : (cell.cardItem ? cell.cardItem.height : cells.rowEstimate)
            card: AnimeCard {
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
