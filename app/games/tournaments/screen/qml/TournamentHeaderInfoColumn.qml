pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The info tiles stacked over the full width.
Column {
    id: column
    property var items: []
    property var palette: TournamentViews.palette(AppColors.dark)
    spacing: 8
    Repeater {
        model: column.items
        delegate: TournamentHeaderInfoTile {
            required property var modelData
            width: column.width
            item: modelData
            palette: column.palette
        }
    }
}
