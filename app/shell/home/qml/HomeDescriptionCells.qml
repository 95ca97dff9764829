import QtQuick
import Quorvinel.Shell.Home

// The section's titles as description cards, one per row, each made near
// the visible band (HomeLazyCell).
// The cells and their cards reach this file's ids; they are made in its
// context.
// qmllint disable unqualified
Column {
    id: cells
    property var rows: null
    property real viewTop: 0
    property real viewBottom: 0
    property real buffer: 0
    // A row's height before its card is made: no card is shorter.
    property real rowEstimate: 200
    signal opened(var animeId)

    Repeater {
        model: cells.rows
        HomeLazyCell {
            id: cell
            objectName: "homeDescriptionCell"
            rowHeight: cells.rowEstimate
            placedTop: Math.max(cell.y, cell.index * (cells.rowEstimate + cells.spacing))
            band: cells
            width: cells.width
            height: cell.cardItem ? cell.cardItem.height : cells.rowEstimate
            card: AnimeDescriptionCard {
                anime: cell.anime
                width: cells.width
                height: implicitHeight
                onTapped: cells.opened(cell.anime.id)
            }
        }
    }
}
