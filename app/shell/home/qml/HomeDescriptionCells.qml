import QtQuick
import Quorvinel.Shell.Home

// The section's titles as description cards, one per row.
Column {
    id: cells
    property var items: []
    signal opened(var animeId)

    Repeater {
        model: cells.items
        AnimeDescriptionCard {
            id: card
            required property var modelData
            readonly property HomeDescriptionCells host: card.parent as HomeDescriptionCells
            anime: card.modelData
            width: card.host !== null ? card.host.width : 0
            height: card.implicitHeight
            onTapped: {
                if (card.host !== null)
                    card.host.opened(card.modelData.id);
            }
        }
    }
}
