pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The rail's tournaments by the state of the list load: waiting, failed,
// the cards, or none yet.
Column {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: list
    required property TournamentsScreenState state
    property real textScale: list.AppScopes.layoutScope ? list.AppScopes.layoutScope.textScale : 1
    readonly property var cards: list.state.railCards

    spacing: 10

    // The height the rail leaves below the filters: the waiting ring is
    // centred in it.
    property real remainingHeight: 0
    Item {
        visible: list.state.listState === "loading" || list.state.listState === "none"
        width: list.width
        height: Math.max(loadingRing.implicitHeight, list.remainingHeight)
        BusyIndicator {
            id: loadingRing
            objectName: "tournament-rail-loading"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-rail-failed"
        visible: list.state.listState === "failed"
        width: list.width
        icon: "error_outline"
        title: qsTr("Не удалось загрузить турниры")
        text: list.state.listErrorText
        actionText: qsTr("Повторить")
        actionIcon: "refresh"
        onActionTriggered: list.state.reloadListSelecting(!list.state.hasSelection)
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-rail-empty"
        visible: list.state.listState === "ready" && list.cards.length === 0
        width: list.width
        icon: "emoji_events"
        title: qsTr("Турниров пока нет")
        text: list.state.isAdmin ? qsTr("Создайте первый турнир: выберите год, тип участников и длительность раунда.")
                                 : qsTr("Когда администратор создаст турнир, он появится здесь.")
        actionText: list.state.isAdmin ? qsTr("Создать турнир") : ""
        actionIcon: "add"
        onActionTriggered: list.state._openCreateSheet()
    }
    Repeater {
        model: list.state.listState === "ready" ? list.cards : []
        delegate: TournamentCard {
            required property var modelData
            width: list.width
            card: modelData
            textScale: list.textScale
            selected: list.state.hasSelection && modelData.id === list.state.selectedId
            onOpen: list.state.openTournament(modelData.id)
        }
    }
}
