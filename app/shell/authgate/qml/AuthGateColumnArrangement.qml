import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate

// The narrow gate: the hero panel, 16 below it the features and, unless the
// buttons sit in the hero panel, the button row entering last.
Column {
    id: column
    required property AuthGatePanel panel
    readonly property AuthGatePanelState gate: column.panel.gateState

    spacing: 16

    StaggeredEntrance {
        animation: column.panel.entrance
        index: 0
        width: column.width
        height: implicitHeight
        AuthGateHeroPanel {
            anchors.fill: parent
            content: column.gate
            showButtons: column.gate.buttonsInHero
            signInAction: function() { column.panel.openSignInSheet(false) }
            registrationAction: function() { column.panel.openSignInSheet(true) }
        }
    }
    AuthGateFeatureGrid {
        width: column.width
        animation: column.panel.entrance
        features: column.gate.features
        twoColumns: column.gate.twoColumns
    }
    StaggeredEntrance {
        visible: column.gate.separateActionRow
        animation: column.panel.entrance
        index: column.gate.actionRowIndex
        width: column.width
        height: implicitHeight
        AuthGateActionRow {
            anchors.fill: parent
            signInLabel: column.gate.signInLabel
            registrationLabel: column.gate.registrationLabel
            signInAction: function() { column.panel.openSignInSheet(false) }
            registrationAction: function() { column.panel.openSignInSheet(true) }
        }
    }
}
