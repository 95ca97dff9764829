import QtQuick
import Quorvinel.Core.Ui

// "Открыть турнир" / "Смотреть итоги" and the vote or status button; side
// by side on a narrow card, stacked otherwise.
Item {
    id: actions
    property string tournamentId: "0"
    property var model: ({})
    property var tones: ({})
    property bool sideBySide: false
    property bool compact: false
    signal openRequested()
    signal voteRequested()

    implicitHeight: actions.sideBySide ? open.height : open.height + 10 + vote.height

    AnimeTournamentActionButton {
        id: open
        objectName: "anime-tournament-open-" + actions.tournamentId
        width: actions.sideBySide ? (actions.width - 10) / 2 : actions.width
        primary: true
        compact: actions.compact
        label: actions.model.openLabel || ""
        iconName: actions.model.openIcon || "arrow_forward"
        tones: actions.tones
        onTriggered: actions.openRequested()
    }
    AnimeTournamentActionButton {
        id: vote
        objectName: "anime-tournament-vote-" + actions.tournamentId
        x: actions.sideBySide ? open.width + 10 : 0
        y: actions.sideBySide ? 0 : open.height + 10
        width: open.width
        compact: actions.compact
        active: actions.model.voteEnabled === true
        label: actions.model.voteLabel || ""
        iconName: actions.model.voteIcon || "auto_awesome"
        tones: actions.tones
        onTriggered: actions.voteRequested()
    }
}
