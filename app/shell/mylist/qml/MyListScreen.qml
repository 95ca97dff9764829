pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList
import Quorvinel.Shell.AuthGate
import Quorvinel.Shell.MyList

// The root's my-list tab: the auth gate for a guest, else the status chips
// (or the desktop rail) over six swiped status pages.
Item {
    id: screen
    objectName: "my-list-screen"
    // The host keeps the search text and the sort.
    property bool controlled: false
    property string hostSearchText: ""
    property int hostSort: 0
    property var rootState: null
    property bool showDesktopHeader: false
    // The host's actions at the right end of the desktop header (its theme,
    // sign-in, settings and downloads buttons); none by default.
    property Component headerActions: null
    // Called with the actions' item once it is made, for the host to wire it.
    property var wireHeaderActions: null
    property real bottomPadding: 0

    readonly property alias screenState: screenModel
    readonly property bool signedIn: screenModel.signedIn
    // The layout rules read the window's size, as the root's own do: a wide
    // root leaves the screen narrower than the window.
    readonly property real viewWidth: screen.Window.window ? screen.Window.width : screen.width
    readonly property real viewHeight: screen.Window.window ? screen.Window.height : screen.height
    readonly property bool landscape: screen.viewWidth > screen.viewHeight
    readonly property bool notPhone: FormFactor.isTablet || FormFactor.isDesktop || FormFactor.isTv
    readonly property bool sidePanel: screenModel.usesSidePanel(screen.controlled, FormFactor.isDesktop,
                                                                     screen.viewWidth, screen.viewHeight)
    readonly property bool controlsAbove: screenModel.controlsAbove(screen.sidePanel, screen.controlled,
                                                                         screen.landscape, screen.notPhone)
    readonly property bool controlsBelow: !screen.sidePanel && !screen.controlled && !screen.controlsAbove

    MyListScreenState {
        id: screenModel
        tickersEnabled: screen.visible
        onPageRequested: index => screen.movePager(index)
        onChipRevealRequested: (index, animated) => Qt.callLater(() => chipStrip.reveal(index, animated))
    }
    MyListControlsState {
        id: controls
        tv: FormFactor.isTv
        controlled: screen.controlled
        // The root keeps them through its setters: a controlled screen's
        // commits go there (the desktop rail's search and sort among them).
        hostTakesSearch: screen.rootState !== null
        hostTakesSort: screen.rootState !== null
        screenVisible: screen.visible
        hostSearchText: screen.hostSearchText
        hostSort: screen.hostSort
        onSearchChanged: text => { if (screen.rootState) screen.rootState.setMyListQuery(text); }
        onSortChanged: mode => { if (screen.rootState) screen.rootState.setMyListSortMode(mode); }
    }
    // The pager's own move takes the toolkit's 250 ms and curve: the list's
    // content goes to the page over 280 ms, ease-out cubic, and the page
    // becomes the current one where it stands.
    function movePager(index: int) {
        const view = pager.contentItem as ListView;
        if (!view || !pager.visible || view.width <= 0) {
            pager.setCurrentIndex(index);
            return;
        }
        pagerMove.stop();
        // Free of the pager's range while it slides, so the pages it passes
        // do not become the current one.
        view.highlightRangeMode = ListView.NoHighlightRange;
        pagerMove.target = view;
        pagerMove.index = index;
        pagerMove.from = view.contentX;
        pagerMove.to = view.originX + index * (view.width + view.spacing);
        pagerMove.start();
    }
    NumberAnimation {
        id: pagerMove
        objectName: "my-list-pager-move"
        property int index: 0
        property: "contentX"
        duration: 280
        easing.type: Easing.OutCubic
        onFinished: {
            pager.setCurrentIndex(pagerMove.index);
            (pager.contentItem as ListView).highlightRangeMode = ListView.StrictlyEnforceRange;
        }
    }
    Component.onCompleted: screenModel.start()
    Component.onDestruction: screenModel.dispose()

    AuthGatePanel {
        objectName: "my-list-auth-gate"
        anchors.fill: parent
        visible: !screen.signedIn
        kind: "myList"
    }

    Item {
        anchors.fill: parent
        visible: screen.signedIn
        // A click on the screen's ground gives it the keyboard focus; the
        // rows', chips' and controls' clicks stay theirs.
        BackgroundTapHandler {
            onBackgroundTapped: screen.forceActiveFocus()
        }

        Column {
            id: top
            x: 0
            y: 0
            width: screen.sidePanel ? parent.width - rail.width : parent.width
            spacing: 8
            topPadding: header.visible ? 0 : 8

            Rectangle {
                id: header
                objectName: "my-list-desktop-header"
                visible: screen.sidePanel && screen.showDesktopHeader
                width: parent.width
                height: visible ? 64 : 0
                color: "transparent"
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: actionsLoader.active ? actionsLoader.left : parent.right
                    anchors.rightMargin: actionsLoader.active ? 12 : 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Мой список")
                    textFormat: Text.PlainText
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                }
                Loader {
                    id: actionsLoader
                    objectName: "my-list-desktop-header-actions"
                    active: header.visible && screen.headerActions !== null
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: screen.headerActions
                    onLoaded: {
                        const wire = screen.wireHeaderActions;
                        if (typeof wire === "function")
                            wire(actionsLoader.item);
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: AppColors.outlineVariant
                }
            }
            MyListControlsRow {
                id: controlsAbove
                objectName: "my-list-controls-above"
                visible: screen.controlsAbove
                x: 12
                width: parent.width - 24
                controls: controls
                compact: screenModel.compactControls(screen.viewWidth, screen.viewHeight)
            }
            MyListStatusChipStrip {
                id: chipStrip
                visible: !screen.sidePanel
                x: 12
                width: parent.width - 24
                height: visible ? implicitHeight : 0
                tabs: screenModel.tabs
                selectedIndex: screenModel.selectedIndex
                onChipTapped: index => screenModel.selectStatus(index)
            }
            MyListControlsRow {
                id: controlsBelow
                objectName: "my-list-controls-below"
                visible: screen.controlsBelow
                x: 12
                width: parent.width - 24
                controls: controls
                compact: screenModel.compactControls(screen.viewWidth, screen.viewHeight)
            }
        }

        AppSwipeView {
            id: pager
            objectName: "my-list-pages"
            anchors.top: top.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.bottomMargin: screen.bottomPadding
            width: top.width
            clip: true
            currentIndex: 0
            onCurrentIndexChanged: screenModel._onPageChanged(pager.currentIndex)
            Repeater {
                model: screenModel.tabs
                delegate: MyListStatusTab {
                    id: statusPage
                    required property var modelData
                    required property int index
                    visible: pager.shows(statusPage)
                    listType: statusPage.modelData.code
                    searchText: controls.effectiveSearchText
                    sortMode: controls.effectiveSort
                    isCurrent: statusPage.index === screenModel.selectedIndex
                    returnFocusItem: screen.controlsBelow ? controlsBelow.tvSearchButton : controlsAbove.tvSearchButton
                    changeSequence: screenModel.lastChangeSequence
                    changeTitleId: screenModel.lastChangeTitleId
                    changeFrom: screenModel.lastChangeFrom
                    changeTo: screenModel.lastChangeTo
                    onStatusChanged: (titleId, fromStatus, toStatus) => screenModel.onStatusChanged(titleId, fromStatus, toStatus)
                    Component.onCompleted: screenModel.registerTab(statusPage.index, statusPage.tabState)
                }
            }
        }

        // The rail's soft shadow over the lists at its left edge.
        Rectangle {
            objectName: "my-list-desktop-controls-rail-shadow"
            visible: rail.visible && rail.width > 0
            anchors.right: rail.left
            anchors.top: rail.top
            anchors.bottom: rail.bottom
            width: 14
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.28 : 0.10) }
            }
        }
        MyListControlsRail {
            id: rail
            visible: screen.sidePanel
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: visible ? (screenModel.controlsExpanded ? 344 : 60) : 0
            controls: controls
            tabs: screenModel.tabs
            selectedIndex: screenModel.selectedIndex
            expanded: screenModel.controlsExpanded
            onExpandRequested: open => screenModel.setControlsExpanded(open)
            onStatusSelected: index => screenModel.selectStatus(index)
        }
    }
}
