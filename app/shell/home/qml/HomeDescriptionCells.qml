import QtQuick
import Quorvinel.Shell.Home

// The section's titles as description cards, one per row. As in
// HomeTitleCells, a row makes its card once it comes within `buffer` of the
// visible band and keeps it; the card is incubated.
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
        Item {
            id: cell
            objectName: "homeDescriptionCell"
            required property var anime
            required property int index
            readonly property real rowHeight: cells.rowEstimate
            readonly property real placedTop: Math.max(cell.y, cell.index * (cells.rowEstimate + cells.spacing))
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
            width: cells.width
            height: card.item ? (card.item as Item).height : cells.rowEstimate

            Loader {
                id: card
                active: cell.made
                asynchronous: true
                sourceComponent: AnimeDescriptionCard {
                    anime: cell.anime
                    width: cells.width
                    height: implicitHeight
                    onTapped: cells.opened(cell.anime.id)
                }
            }
        }
    }
}
