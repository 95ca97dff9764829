import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate

// The wide gate: the hero panel and the features side by side, sharing the
// width 5 to 6, 16 apart, centred on each other.
Row {
    id: wideRow
    required property AuthGatePanel panel
    readonly property AuthGatePanelState gate: wideRow.panel.gateState
    readonly property real share: (wideRow.width - 16) / 11

    spacing: 16
    height: Math.max(wideHero.height, wideGrid.height)

    StaggeredEntrance {
        id: wideHero
        animation: wideRow.panel.entrance
        index: 0
        width: wideRow.share * 5
        height: implicitHeight
        y: (wideRow.height - wideHero.height) / 2
        AuthGateHeroPanel {
            anchors.fill: parent
            content: wideRow.gate
            showButtons: wideRow.gate.buttonsInHero
            signInAction: function() { wideRow.panel.openSignInSheet(false) }
            registrationAction: function() { wideRow.panel.openSignInSheet(true) }
        }
    }
    AuthGateFeatureGrid {
        id: wideGrid
        width: wideRow.share * 6
        y: (wideRow.height - wideGrid.height) / 2
        animation: wideRow.panel.entrance
        features: wideRow.gate.features
        twoColumns: wideRow.gate.twoColumns
    }
}
