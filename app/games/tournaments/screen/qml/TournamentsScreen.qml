import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The tournaments screen: the root's tournaments tab, or a page pushed on
// one tournament. No tournament open: the list (or the director rankings)
// with the side panel from 1180 wide; one open: the header bar above the
// detail panel, the side panel beside it on wide layouts.
Item {
    id: screen
    objectName: "tournamentsScreen"

    // The screen's parameters.
    property int refreshToken: 0
    property int initialTournamentId: 0
    property int initialRound: 0
    // The notification page's names for the same values.
    property int initialRoundNo: 0
    property bool standalone: false
    property int focusEntryId: 0
    property int focusSourcePostId: 0
    property bool openedAsPage: false
    property bool hostShowsHeader: false
    property bool embeddedInRoot: false
    property list<Item> headerActions
    property list<Item> compactHeaderActions
    // The root screen's state; it receives the published header.
    property var headerHost: null

    readonly property bool wide: TournamentViews.isWide(screen.width)
    readonly property real railWidth: TournamentViews.railWidth(screen.width)
    readonly property bool railShown: screen.wide && state.rightRailExpanded
    readonly property var palette: TournamentViews.palette(AppColors.dark)

    readonly property TournamentsScreenState state: TournamentsScreenState {
        refreshToken: screen.refreshToken
        initialTournamentId: screen.initialTournamentId
        initialRound: screen.initialRound > 0 ? screen.initialRound : screen.initialRoundNo
        focusEntryId: screen.focusEntryId
        focusSourcePostId: screen.focusSourcePostId
        openedAsPage: screen.openedAsPage || screen.standalone
        embeddedInRoot: screen.embeddedInRoot
        publishesHeader: !!screen.headerHost
    }

    property bool started: false
    Component.onCompleted: {
        screen.started = true;
        state.start();
    }
    Component.onDestruction: {
        if (screen.headerHost)
            screen.headerHost.applyEmbeddedHeader(false, qsTr("Турниры"), undefined, undefined);
        state.dispose();
    }

    // Several parameters may change together: one new start.
    property bool parameterChangePending: false
    Connections {
        target: screen.state
        function onParametersChanged() {
            if (!screen.started || screen.parameterChangePending)
                return;
            screen.parameterChangePending = true;
            parameterTimer.start();
        }
        function onMessageShown(text) {
            AppToast.showText(screen, text);
        }
        function onRootHeaderChanged(hasSelection, title) {
            if (!screen.headerHost)
                return;
            screen.headerHost.applyEmbeddedHeader(hasSelection, title, hasSelection ? screen.goBack : undefined,
                                                  hasSelection ? screen.reloadSelected : undefined);
        }
        function onPopRequested() {
            if (!TournamentViews.popEnclosingPage(screen))
                screen.state._clearSelection();
        }
    }
    Timer {
        id: parameterTimer
        interval: 0
        onTriggered: {
            screen.parameterChangePending = false;
            screen.state.applyParameterChange();
        }
    }
    function goBack() {
        screen.state._goBack();
    }
    function reloadSelected() {
        screen.state.reloadSelected();
    }

    Rectangle {
        anchors.fill: parent
        color: AppColors.pageBackground
    }

    // The main area: the list or director rankings, or the open tournament.
    Item {
        id: mainArea
        objectName: "tournament-main-area"
        x: 0
        y: 0
        width: screen.width - (screen.railShown ? screen.railWidth : 0)
        height: screen.height

        TournamentListPageSlot {
            objectName: "tournament-list-page"
            anchors.fill: parent
            visible: !screen.state.hasSelection && screen.state.entityTypeFilter !== "director"
            state: screen.state
        }
        Item {
            objectName: "director-rankings-page"
            anchors.fill: parent
            visible: !screen.state.hasSelection && screen.state.entityTypeFilter === "director"
        }

        ColumnLayout {
            anchors.fill: parent
            visible: screen.state.hasSelection
            spacing: 0
            TournamentHeaderBarSlot {
                objectName: "tournament-header-bar"
                Layout.fillWidth: true
                visible: screen.wide || !screen.hostShowsHeader
                title: screen.state.detailTitle !== "" ? screen.state.detailTitle : qsTr("Турниры")
                busy: screen.state.isLoading
                onBackTapped: screen.goBack()
                onRefreshTapped: screen.reloadSelected()
            }
            TournamentDetailPanel {
                id: detailPanel
                Layout.fillWidth: true
                Layout.fillHeight: true
                state: screen.state
                embeddedInRoot: screen.embeddedInRoot
            }
        }
    }

    // The side panel: the same tournaments as cards.
    Rectangle {
        objectName: "tournament-side-panel"
        visible: screen.railShown
        x: screen.width - width
        width: screen.railWidth
        height: screen.height
        color: AppColors.dark ? "#0B1220" : AppColors.surface
        border.color: AppColors.dark ? "#24324D" : AppColors.outlineVariant

        ListView {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            clip: true
            model: screen.state.listItems
            delegate: Rectangle {
                id: railCard
                required property var modelData
                readonly property TournamentsScreen host: railCard.ListView.view.parent.parent as TournamentsScreen
                objectName: "tournament-rail-card-" + railCard.modelData.id
                width: ListView.view.width
                height: 64
                radius: 14
                color: railCard.host && railCard.host.state.hasSelection
                       && railCard.modelData.id === railCard.host.state.selectedId
                       ? Qt.alpha(AppColors.primary, 0.14) : (AppColors.dark ? "#111A2E" : AppColors.card)
                border.color: AppColors.dark ? "#24324D" : AppColors.outlineVariant
                Text {
                    anchors.fill: parent
                    anchors.margins: 12
                    verticalAlignment: Text.AlignVCenter
                    text: railCard.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForeground
                }
                TapHandler {
                    onTapped: railCard.host.state.openTournament(railCard.modelData.id)
                }
            }
        }
    }


}
