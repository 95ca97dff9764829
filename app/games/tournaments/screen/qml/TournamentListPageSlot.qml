import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The list page while no tournament is open: the list load's states in
// order (waiting without data, failed, no data), else the landing page, also
// for an empty list. Showing the landing asks for the featured tournament's
// notification state after the frame.
Item {
    id: page
    required property TournamentsScreenState state
    property bool narrow: false
    property bool embedded: false
    property var headerActions: []
    readonly property string listState: page.state.listState

    AppBusyIndicator {
        objectName: "tournament-list-loading"
        anchors.centerIn: parent
        running: visible
        visible: page.listState === "loading"
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-list-failed"
        anchors.fill: parent
        visible: page.listState === "failed"
        icon: "error_outline"
        title: qsTr("Не удалось загрузить турниры")
        text: page.state.listErrorText
        actionText: qsTr("Повторить")
        actionIcon: "refresh"
        onActionTriggered: page.state.reloadList()
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-list-empty"
        anchors.fill: parent
        visible: page.listState === "none"
        icon: "emoji_events"
        title: qsTr("Турниров пока нет")
        text: page.state.isAdmin ? qsTr("Создайте первый турнир: выберите год, тип участников и длительность раунда.")
                                 : qsTr("Когда администратор создаст турнир, он появится здесь.")
        actionText: page.state.isAdmin ? qsTr("Создать турнир") : ""
        actionIcon: "add"
        onActionTriggered: page.state._openCreateSheet()
    }
    TournamentLandingPage {
        anchors.fill: parent
        visible: page.listState === "ready"
        host: page.state
        showFilters: page.narrow
        reserveNavBarSpace: page.embedded
        headerActions: page.headerActions
    }

    // The featured tournament's notification state, once it is due.
    function checkFeatured() {
        if (page.visible && page.listState === "ready")
            page.state.loadFeaturedSubscription();
    }
    // After the frame: a timer of 0 runs once the events of this one are done.
    Timer {
        id: featuredCheck
        interval: 0
        onTriggered: page.checkFeatured()
    }
    Connections {
        target: page.state
        function onChanged() {
            featuredCheck.restart();
        }
    }
    onVisibleChanged: featuredCheck.restart()
    Component.onCompleted: featuredCheck.restart()
}
