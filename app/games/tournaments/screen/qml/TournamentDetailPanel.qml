import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The open tournament: a spinner while it loads, "Выберите турнир" without
// details, else the scrolling column of its sections.
Item {
    id: panel
    required property TournamentsScreenState state
    property bool embeddedInRoot: false
    // The rounds sit in the statistics header on wide desktop panels.
    readonly property bool roundsInHeader: panel.state.roundCount > 0 && FormFactor.isDesktop && panel.width >= 830
    property real viewportHeightWithoutKeyboard: 0
    // Embedded in the root, the list ends above its floating navigation bar.
    readonly property real navBarInset: panel.embeddedInRoot && FormFactor.isPhone
                                        ? TournamentViews.navBarContentInset(panel) : -1
    readonly property var inset: TournamentViews.detailBottomInset(panel.navBarInset,
                                                                    panel.state.keyboardInset, panel.state.keyboardInset,
                                                                    panel.height, panel.viewportHeightWithoutKeyboard)
    // Without a keyboard on this platform every height is one without it.
    onHeightChanged: panel.viewportHeightWithoutKeyboard = panel.height

    TournamentRoundPickerSheet {
        id: roundPicker
        embedded: panel.embeddedInRoot
        onPicked: roundNo => panel.state.roundPicked(roundNo)
    }
    Connections {
        target: panel.state
        function onRoundPickerRequested(rounds, displayedRound) {
            roundPicker.openWith(rounds, displayedRound);
        }
    }

    BusyIndicator {
        objectName: "tournament-detail-loading"
        anchors.centerIn: parent
        visible: panel.state.isLoading
        running: visible
    }

    TournamentEmptyStatePanel {
        objectName: "tournament-detail-empty"
        anchors.fill: parent
        visible: !panel.state.isLoading && !panel.state.hasDetails
        icon: "touch_app"
        title: qsTr("Выберите турнир")
        text: qsTr("Здесь появятся текущий раунд, пары для голосования, статистика и комментарии.")
    }

    Flickable {
        id: scroll
        objectName: "tournament-detail-scroll"
        anchors.fill: parent
        visible: !panel.state.isLoading && panel.state.hasDetails
        clip: true
        contentWidth: width
        contentHeight: sections.implicitHeight + 16 + panel.inset.bottom
        // Pulled 40 below the top and let go: the tournament reloads.
        readonly property real pull: -scroll.contentY
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: scroll.forceActiveFocus()
        onDragEnded: {
            if (scroll.pull > 40)
                panel.state.reloadSelected();
        }
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 16

            TournamentStatsHeader {
                width: parent.width
                state: panel.state
                roundsInHeader: panel.roundsInHeader
            }
            // Below the header unless the header carries it.
            Item {
                objectName: "tournament-rounds-navigator"
                width: parent.width
                height: navigator.height
                visible: !panel.roundsInHeader && navigator.shown
                TournamentRoundSelectorSection {
                    id: navigator
                    width: parent.width
                    state: panel.state
                }
            }
            TournamentFinalPlacesSection {
                objectName: "tournament-final-standings"
                width: parent.width
                visible: panel.state.detailFinished
                state: panel.state
            }
            TournamentVotePage {
                objectName: "tournament-vote-page"
                width: parent.width
                visible: !panel.state.detailFinished && panel.state.showsCurrentRound
                state: panel.state
            }
            TournamentRoundMatchesSection {
                objectName: "tournament-round-matches"
                width: parent.width
                state: panel.state
            }
            TournamentCommentsPanel {
                width: parent.width
                state: panel.state
                flickable: scroll
            }
        }
    }
    // The pull's arc over the top of the list.
    PullRefreshArc {
        objectName: "tournament-detail-pull-arc"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: scroll.visible && scroll.pull > 24
        pull: scroll.pull
        displacement: 40
    }
}
