import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The three action tiles: stacked (wide card), two rows (compact card) or
// one row 1 : 1 : 2 (medium card). Every tile opens the tournament.
GridLayout {
    id: actions
    property var card: ({})
    property bool column: false
    property bool twoRows: false
    signal open()
    readonly property int cardId: actions.card.id !== undefined ? actions.card.id : 0
    // The width the tiles share, given by the card (not read back from the
    // layout, which would loop).
    property real availableWidth: 300
    // One row 1 : 1 : 2 (the two gaps left out); two rows half and half; a
    // column full width.
    readonly property real unit: actions.column ? actions.availableWidth
                                 : actions.twoRows ? (actions.availableWidth - 8) / 2 : (actions.availableWidth - 16) / 4

    columns: actions.column ? 1 : actions.twoRows ? 2 : 3
    rowSpacing: 8
    columnSpacing: 8

    TournamentCardActionTile {
        objectName: "tournament-card-participants-" + actions.cardId
        Layout.preferredWidth: actions.unit
        icon: "groups"
        value: actions.card.participantsValue !== undefined ? actions.card.participantsValue : "0"
        caption: qsTr("Участников")
        semanticLabel: actions.card.participantsLabel !== undefined ? actions.card.participantsLabel : ""
        onActivated: actions.open()
    }
    TournamentCardActionTile {
        objectName: "tournament-card-votes-" + actions.cardId
        Layout.preferredWidth: actions.unit
        icon: "how_to_vote"
        value: actions.card.votesValue !== undefined ? actions.card.votesValue : "0"
        caption: qsTr("Голосов")
        semanticLabel: actions.card.votesLabel !== undefined ? actions.card.votesLabel : ""
        onActivated: actions.open()
    }
    TournamentCardActionTile {
        objectName: "tournament-card-action-" + actions.cardId
        Layout.preferredWidth: actions.column || actions.twoRows ? actions.availableWidth : 2 * actions.unit
        Layout.columnSpan: actions.twoRows ? 2 : 1
        primary: true
        icon: actions.card.actionIcon !== undefined ? actions.card.actionIcon : "arrow_forward"
        value: actions.card.actionValue !== undefined ? actions.card.actionValue : ""
        semanticLabel: actions.card.actionLabel !== undefined ? actions.card.actionLabel : ""
        onActivated: actions.open()
    }
}
