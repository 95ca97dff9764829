import QtQuick
import QtQuick.Layouts
import Quorvinel.Games.Tournaments

// The wide card: the poster at the right under a row of info, divider and
// the action surface.
Item {
    id: body
    required property TournamentCard host
    TournamentCardLeader {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: body.host.layout.posterWidth + body.host.layout.fadeWidth
        card: body.host.card
        statusColor: body.host.statusColor
        posterMode: true
        fadeWidth: body.host.layout.fadeWidth
        cardColor: body.host.color
    }
    RowLayout {
        anchors.fill: parent
        spacing: 0
        TournamentCardInfo {
            Layout.fillWidth: true
            Layout.fillHeight: true
            card: body.host.card
            statusColor: body.host.statusColor
            selected: body.host.selected
            fill: true
        }
        TournamentCardDivider {
            objectName: "tournament-card-divider-" + body.host.cardId
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            statusColor: body.host.statusColor
            vertical: true
        }
        Rectangle {
            objectName: "tournament-card-actions-surface-" + body.host.cardId
            Layout.preferredWidth: 168
            Layout.fillHeight: true
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.alpha(body.host.statusColor, 0.08) }
                GradientStop { position: 1; color: Qt.alpha(body.host.statusColor, 0) }
            }
            TournamentCardActions {
                anchors.centerIn: parent
                width: parent.width - 24
                availableWidth: 168 - 24
                card: body.host.card
                column: true
                onOpen: body.host.open()
            }
        }
        Item {
            Layout.preferredWidth: body.host.layout.posterWidth
            Layout.fillHeight: true
        }
    }
}
