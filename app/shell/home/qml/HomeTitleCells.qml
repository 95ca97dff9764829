import QtQuick
import Quorvinel.Shell.Home

// The section's titles as AnimeCard cells: a grid of poster cards, or
// one column of list rows.
Grid {
    id: cells
    property var items: []
    property bool gridForm: true
    property int cardColumns: 2
    property real tileWidth: 160
    property real tileHeight: 290
    signal opened(var animeId)

    Repeater {
        model: cells.items
        AnimeCard {
            id: card
            required property var modelData
            readonly property HomeTitleCells host: card.parent as HomeTitleCells
            anime: card.modelData
            grid: card.host !== null && card.host.gridForm
            columns: card.host !== null ? card.host.cardColumns : 1
            cellWidth: card.host !== null && card.host.gridForm ? card.host.tileWidth : 0
            width: card.host !== null ? card.host.tileWidth : 0
            height: card.host === null ? 0 : (card.host.gridForm ? card.host.tileHeight : card.implicitHeight)
            onTapped: {
                if (card.host !== null)
                    card.host.opened(card.modelData.id);
            }
        }
    }
}
