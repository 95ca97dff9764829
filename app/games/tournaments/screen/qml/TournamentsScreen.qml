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
    readonly property bool railShown: screen.wide
    readonly property real windowWidth: screen.Window.window ? screen.Window.width : screen.width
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
        function onCreateSheetRequested(form) {
            screen.openCreateSheet(form);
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
    // The creation sheet over the screen, and the picker over the sheet. The
    // form goes only once the sheet's content has left.
    function openCreateSheet(form) {
        const window = screen.Window.window;
        const sheet = createSheetComponent.createObject(screen, {"form": form,
                                                                 "focusBefore": window ? window.activeFocusItem : null}) as TournamentCreateSheet;
        sheet.open();
    }
    Component {
        id: createSheetComponent
        TournamentCreateSheet {
            id: createSheet
            onClosed: createSheet.destroy()
            Component.onDestruction: {
                if (createSheet.form)
                    createSheet.form.dispose();
            }
            onPickerOpened: (picker) => {
                const window = screen.Window.window;
                const pickerSheet = pickerSheetComponent.createObject(screen, {"picker": picker,
                                                                              "focusBefore": window ? window.activeFocusItem : null}) as TournamentCharacterPickerSheet;
                pickerSheet.open();
            }
        }
    }
    Component {
        id: pickerSheetComponent
        TournamentCharacterPickerSheet {
            id: pickerSheet
            onClosed: pickerSheet.destroy()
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
        width: screen.width - (screen.railShown ? rail.width : 0)
        height: screen.height

        TournamentListPageSlot {
            objectName: "tournament-list-page"
            anchors.fill: parent
            visible: !screen.state.hasSelection && screen.state.entityTypeFilter !== "director"
            state: screen.state
            narrow: !screen.wide
            embedded: screen.embeddedInRoot
            headerActions: screen.compactHeaderActions
        }
        DirectorRankingsScreen {
            objectName: "director-rankings-page"
            anchors.fill: parent
            visible: !screen.state.hasSelection && screen.state.entityTypeFilter === "director"
            host: screen.state
            showEntitySwitch: !screen.wide
            reserveNavBarSpace: screen.embeddedInRoot
            headerActions: screen.compactHeaderActions
        }

        ColumnLayout {
            anchors.fill: parent
            visible: screen.state.hasSelection
            spacing: 0
            TournamentSelectedHeader {
                Layout.fillWidth: true
                visible: screen.wide || !screen.hostShowsHeader
                state: screen.state
                // Narrow: the window's width decides, not the screen's.
                compact: !screen.wide && screen.windowWidth < 700
                showListButton: screen.wide || screen.windowWidth >= 700
                headerActions: screen.headerActions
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

    // The rail's shadow, cast to the left over the main area.
    Rectangle {
        objectName: "tournament-right-rail-shadow"
        visible: rail.visible
        x: rail.x - width
        width: 18
        height: rail.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: screen.palette.shadow }
        }
    }

    // The side panel: the filters and, beside an open tournament, the list.
    TournamentRightRail {
        id: rail
        visible: screen.railShown
        x: screen.width - width
        height: screen.height
        fullWidth: screen.railWidth
        state: screen.state
    }
}
