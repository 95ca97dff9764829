import QtQuick
import QtQuick.Layouts
import Quorvinel.Games.Tournaments

// The medium card: a row of info, divider and leader; the tiles below.
ColumnLayout {
    id: body
    required property TournamentCard host
    width: body.host.width
    spacing: 0
    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: body.host.layout.rowHeight
        spacing: 0
        TournamentCardInfo {
            Layout.fillWidth: true
            Layout.fillHeight: true
            card: body.host.card
            statusColor: body.host.statusColor
            selected: body.host.selected
            compact: true
            fill: true
        }
        TournamentCardDivider {
            objectName: "tournament-card-divider-" + body.host.cardId
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            statusColor: body.host.statusColor
            vertical: true
        }
        TournamentCardLeader {
            Layout.preferredWidth: body.host.layout.leaderWidth
            Layout.fillHeight: true
            card: body.host.card
            statusColor: body.host.statusColor
            compact: true
        }
    }
    TournamentCardActions {
        Layout.fillWidth: true
        Layout.margins: 12
        availableWidth: body.width - 24
        card: body.host.card
        onOpen: body.host.open()
    }
}
