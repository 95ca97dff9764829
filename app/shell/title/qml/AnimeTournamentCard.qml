import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One tournament of the title: the status dial, the summary, the strip of
// participants or beaten opponents and the two actions, laid out in one
// row from 980 wide, in two rows from 620, stacked below that.
Rectangle {
    id: card
    // The shown card's record ({tournamentId, …}) and what it draws now.
    property var card: ({})
    property var view: ({})
    property var tones: ({})
    signal openRequested()
    signal voteRequested()

    readonly property string tournamentId: String(card.card.tournamentId || 0)
    readonly property string layoutKind: card.width >= 980 ? "wide" : (card.width >= 620 ? "medium" : "narrow")
    readonly property real pad: 16
    readonly property real gap: 16
    readonly property real inner: Math.max(0, card.width - 2 * card.pad)
    readonly property real dialWidth: card.layoutKind === "wide" ? 128
                                    : card.layoutKind === "medium" ? 122
                                    : Math.min(108, Math.max(86, 0.32 * card.width))
    // Wide: dial | summary and strip 8 : 9 | actions 218.
    readonly property real wideRest: Math.max(0, card.inner - card.dialWidth - 1 - 218 - 4 * card.gap)
    readonly property real headWidth: card.layoutKind === "wide" ? card.wideRest * 8 / 17
                                    : Math.max(0, card.inner - card.dialWidth - (card.layoutKind === "medium" ? 1 + 2 * card.gap : card.gap))
    readonly property real headHeight: Math.max(dial.implicitHeight, summary.implicitHeight)
    readonly property real lowerY: card.pad + card.headHeight + card.gap

    function openSheet() {
        const sheet = sheetComponent.createObject(card, { tournamentId: card.tournamentId, model: card.view.sheet || {}, tones: card.tones });
        sheet.open();
    }

    objectName: "anime-tournament-card-" + card.tournamentId
    implicitHeight: card.layoutKind === "wide"
                    ? 2 * card.pad + Math.max(card.headHeight, strip.implicitHeight, actions.implicitHeight)
                    : card.layoutKind === "medium"
                      ? card.lowerY + Math.max(strip.implicitHeight, actions.implicitHeight) + card.pad
                      : card.lowerY + strip.implicitHeight + card.gap + actions.implicitHeight + card.pad
    radius: 20
    color: card.tones.cardFill || "#222942"
    border.width: 1
    border.color: card.tones.border || "#333C5C"

    AnimeTournamentDial {
        id: dial
        x: card.pad
        y: card.pad
        width: card.dialWidth
        tournamentId: card.tournamentId
        model: card.view.dial || {}
        tones: card.tones
    }
    Rectangle {
        id: separator
        visible: card.layoutKind !== "narrow"
        x: dial.x + dial.width + card.gap
        y: card.pad
        width: 1
        height: card.headHeight
        color: Qt.alpha(card.tones.border || "#333C5C", 0.9)
    }
    AnimeTournamentSummary {
        id: summary
        x: card.layoutKind === "narrow" ? dial.x + dial.width + card.gap : separator.x + 1 + card.gap
        y: card.pad
        width: card.headWidth
        tournamentId: card.tournamentId
        model: card.view.summary || {}
        tones: card.tones
    }
    AnimeTournamentPosterStrip {
        id: strip
        x: card.layoutKind === "wide" ? summary.x + summary.width + card.gap : card.pad
        y: card.layoutKind === "wide" ? card.pad : card.lowerY
        width: card.layoutKind === "wide" ? card.wideRest * 9 / 17
             : card.layoutKind === "medium" ? (card.inner - card.gap) * 6 / 11
             : card.inner
        tournamentId: card.tournamentId
        model: card.view.strip || {}
        tones: card.tones
        onSheetRequested: card.openSheet()
    }
    AnimeTournamentActions {
        id: actions
        x: card.layoutKind === "wide" ? card.width - card.pad - 218
         : card.layoutKind === "medium" ? strip.x + strip.width + card.gap
         : card.pad
        y: card.layoutKind === "wide" ? card.pad
         : card.layoutKind === "medium" ? card.lowerY
         : strip.y + strip.implicitHeight + card.gap
        width: card.layoutKind === "wide" ? 218
             : card.layoutKind === "medium" ? (card.inner - card.gap) * 5 / 11
             : card.inner
        sideBySide: card.layoutKind === "narrow"
        compact: card.layoutKind === "narrow"
        tournamentId: card.tournamentId
        model: card.view.actions || {}
        tones: card.tones
        onOpenRequested: card.openRequested()
        // The vote action only exists for a running vote.
        onVoteRequested: if (card.view.actions && card.view.actions.voteEnabled === true) card.voteRequested()
    }

    Component {
        id: sheetComponent
        AnimeTournamentDefeatedSheet {}
    }
}
