import QtQuick
import QtQuick.Layouts
import Quorvinel.Games.Tournaments

// The compact card: info, divider, the stacked leader, two rows of tiles.
ColumnLayout {
    id: body
    required property TournamentCard host
    width: body.host.width
    spacing: 0
    TournamentCardInfo {
        Layout.fillWidth: true
        card: body.host.card
        statusColor: body.host.statusColor
        selected: body.host.selected
        compact: true
    }
    TournamentCardDivider {
        objectName: "tournament-card-divider-" + body.host.cardId
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        statusColor: body.host.statusColor
    }
    TournamentCardLeader {
        Layout.fillWidth: true
        Layout.preferredHeight: 104
        card: body.host.card
        statusColor: body.host.statusColor
        stacked: true
    }
    TournamentCardActions {
        Layout.fillWidth: true
        Layout.margins: 12
        availableWidth: body.width - 24
        card: body.host.card
        twoRows: true
        onOpen: body.host.open()
    }
}
