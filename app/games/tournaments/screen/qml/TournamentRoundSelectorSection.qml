import QtQuick
import Quorvinel.Games.Tournaments

// The rounds navigator: the displayed round between its arrows; the chip
// opens the round picker. Nothing at all without rounds.
TournamentSectionCard {
    id: section
    required property TournamentsScreenState state
    readonly property var model: section.state.roundSelector
    readonly property bool shown: section.model.shown === true

    objectName: "tournament-round-selector-section"
    visible: section.shown
    height: section.shown ? implicitHeight : 0
    title: qsTr("Раунды турнира")
    subtitle: qsTr("Переключайте раунды стрелками или нажмите на текущий раунд, чтобы открыть список")
    icon: "timeline"

    TournamentRoundTab {
        width: parent.width
        round: section.model.round !== undefined ? section.model.round : 0
        statusIcon: section.model.statusIcon !== undefined ? section.model.statusIcon : "radio_button_unchecked"
        canGoPrevious: section.model.canPrevious === true
        canGoNext: section.model.canNext === true
        onPrevious: section.state.stepRound(-1)
        onNext: section.state.stepRound(1)
        onOpen: section.state._openRoundPicker()
    }
}
