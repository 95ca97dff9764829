pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Shell.Title

// As many posters as fit the width (three at most for a finished card,
// twelve otherwise), then "+N" for the rest.
Item {
    id: row
    property string tournamentId: "0"
    property var items: []
    property real count: 0
    property bool finished: false
    property bool moreOpensSheet: false
    property var tones: ({})
    signal sheetRequested()

    readonly property var layout: TournamentCardRules.posterRowLayout(row.items.length, row.count, row.width, row.finished)

    objectName: "anime-tournament-adaptive-row-" + row.tournamentId
    implicitHeight: 100
    height: 100

    Row {
        spacing: 5
        Repeater {
            model: row.items.slice(0, row.layout.shown)
            delegate: AnimeTournamentPosterTile {
                required property var modelData
                width: row.layout.tileWidth
                item: modelData
                tones: row.tones
            }
        }
        AnimeTournamentMoreTile {
            visible: row.layout.more
            width: row.layout.tileWidth
            tournamentId: row.tournamentId
            hidden: row.layout.hidden
            finished: row.finished
            opensSheet: row.moreOpensSheet
            tones: row.tones
            onSheetRequested: row.sheetRequested()
        }
    }
}
