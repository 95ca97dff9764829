pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Games.Tournaments

// The round's statistics: pills on wide windows with room, else cards in
// two columns (the odd last one full width), one column below 220.
Flow {
    id: grid
    // [{icon, value, label, caption}]
    property var stats: []
    property real windowWidth: Window.width
    readonly property var layout: TournamentViews.roundStatsGrid(grid.windowWidth, grid.width)
    readonly property bool pills: grid.layout.pills === true

    spacing: 8

    Repeater {
        model: grid.stats
        delegate: Item {
            id: cell
            required property var modelData
            required property int index
            objectName: grid.pills ? "" : "tournament-round-stat-" + cell.index
            width: grid.pills ? pill.implicitWidth : TournamentViews.roundStatCardWidth(grid.width, cell.index, grid.stats.length)
            height: grid.pills ? pill.implicitHeight : card.implicitHeight
            TournamentRoundStatPill {
                id: pill
                visible: grid.pills
                icon: cell.modelData.icon
                caption: cell.modelData.caption
            }
            TournamentRoundStatCard {
                id: card
                visible: !grid.pills
                width: cell.width
                stat: cell.modelData
            }
        }
    }
}
