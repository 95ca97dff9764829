import QtQuick
import QtQuick.Controls.Basic
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// The home screen: the header with the section tabs, then the body, which
// shows the selected section's titles, the embedded feed or news, a
// progress indicator or the section's load error.
FocusScope {
    id: screen

    // What the root screen hands over.
    property bool continueWatchingEnabled: true
    signal signInRequested()
    signal settingsRequested()
    signal dailyWheelRequested()
    signal rootTabRequested(int index)

    readonly property CatalogScreenState screenState: state
    readonly property bool online: !state.isOffline
    readonly property bool searching: screen.online && state.searchText.trim().length > 0
    readonly property bool headerShown: screen.online && !screen.searching && state.headerVisible
    readonly property var outCubic: [0.215, 0.61, 0.355, 1.0, 1, 1]

    CatalogScreenState {
        id: state
        objectName: "catalogScreenState"
        view: screen
        onRevealSectionTab: key => tabBar.reveal(key)
        onOfflineDeletionConfirmRequested: (title, message) => offlineDeletion.ask(title, message)
        onNewPlaylistRequested: newPlaylist.ask()
        onCategoryPickerRequested: picker => idPicker.ask(picker)
        onFilterSheetRequested: maxHeight => filterSheet.ask(maxHeight)
        onHomeSettingsRequested: (modes, currentMode, categories) => {
            homeSettings.availableModes = modes;
            homeSettings.currentMode = currentMode;
            homeSettings.categoryOptions = categories;
            homeSettings.open();
        }
    }
    HomeSettingsSheet {
        id: homeSettings
    }
    AnimeFilterSheet {
        id: filterSheet
        screenState: state
    }
    IdPickerSheet {
        id: idPicker
        onPicked: ids => state.takePickedCategoryIds(idPicker.target, ids)
    }
    OfflineDeletionDialog {
        id: offlineDeletion
        onAnswer: confirmed => state.answerOfflineDeletion(confirmed)
    }
    NewPlaylistDialog {
        id: newPlaylist
        onAnswer: name => state.answerNewPlaylist(name)
    }

    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()

    Item {
        id: chrome
        objectName: "home-search-chrome"
        readonly property bool shown: state.headerVisible || state.searchOverlayActive || topBar.fieldFocused
        readonly property bool instant: state.searchOverlayActive || topBar.fieldFocused
        width: screen.width
        visible: screen.online
        height: chrome.shown ? topBar.implicitHeight : 0
        opacity: chrome.shown ? 1 : 0
        enabled: chrome.shown
        clip: true
        Behavior on height {
            NumberAnimation {
                duration: HomeTopBarRules.chromeDuration(chrome.shown, chrome.instant, screen.width < 600)
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.shown ? [0.165, 0.84, 0.44, 1.0, 1, 1] : [0.645, 0.045, 0.355, 1.0, 1, 1]
            }
        }
        Behavior on opacity {
            NumberAnimation { duration: HomeTopBarRules.chromeDuration(chrome.shown, chrome.instant, screen.width < 600) }
        }
        HomeTopBar {
            id: topBar
            y: chrome.shown ? 0 : -topBar.implicitHeight * 0.12
            width: chrome.width
            state: state
            phone: screen.width < 600
            landscape: screen.width > screen.height
            onSignInRequested: screen.signInRequested()
            onSettingsRequested: screen.settingsRequested()
        }
    }

    Item {
        id: header
        objectName: "home-header-panel"
        y: chrome.visible ? chrome.height : 0
        width: screen.width
        visible: screen.online
        height: screen.headerShown ? tabBar.implicitHeight + (continueRow.visible ? continueRow.implicitHeight : 0) : 0
        opacity: screen.headerShown ? 1 : 0
        enabled: screen.headerShown && !state.phoneSearchFocused
        clip: true
        Accessible.ignored: state.phoneSearchFocused
        Behavior on height {
            NumberAnimation {
                duration: 220
                easing.type: Easing.Bezier
                easing.bezierCurve: screen.outCubic
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 160
            }
        }

        CatalogSectionTabBar {
            id: tabBar
            width: header.width
            height: tabBar.implicitHeight
            tabs: state.tabs
            currentKey: state.currentTabKey
            onTabTapped: key => state.selectSectionTabByKey(key)
        }
        ContinueWatchingRow {
            id: continueRow
            y: tabBar.implicitHeight
            width: header.width
            block: state.continueWatching
            dense: screen.width < 600
            visible: screen.continueWatchingEnabled && state.currentTabKind === 0
                     && (!state.continueWatching.isEmpty || state.continueWatching.loading)
        }
    }

    Item {
        id: body
        objectName: "home-content-body"
        y: (chrome.visible ? chrome.height : 0) + (header.visible ? header.height : 0)
        width: screen.width - (filterRail.visible ? filterRail.width : 0)
        height: screen.height - body.y
        enabled: !state.phoneSearchFocused
        Accessible.ignored: state.phoneSearchFocused

        TapHandler {
            // Taps reach the content below as well.
            gesturePolicy: TapHandler.DragThreshold
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
            onTapped: state.dismissSearchFocus()
        }
        DragHandler {
            id: swipe
            target: null
            enabled: screen.online
            yAxis.enabled: false
            onActiveChanged: {
                if (!swipe.active)
                    state.swipeSectionTab(swipe.centroid.velocity.x);
            }
        }

        CatalogContentArea {
            id: content
            anchors.fill: parent
            visible: state.body === CatalogScreenState.Content || state.body === CatalogScreenState.Offline
            screenState: state
        }
        Loader {
            objectName: "anime_home_user_feed"
            anchors.fill: parent
            active: state.body === CatalogScreenState.UserFeed
            visible: state.body === CatalogScreenState.UserFeed
            source: state.userPostsFeedSource
            // The feed shares the home screen's filter controls and search;
            // on the desktop the home header stands in for its own.
            onLoaded: {
                const feed = item;
                if (feed.hasOwnProperty("controls"))
                    feed.controls = state.feedFilter;
                if (feed.hasOwnProperty("searchQuery"))
                    feed.searchQuery = Qt.binding(function() { return state.searchText; });
                if (feed.hasOwnProperty("showSiteHeader"))
                    feed.showSiteHeader = Qt.binding(function() { return !screen.FormFactor.isDesktop; });
            }
        }
        Loader {
            objectName: "homeSiteNewsList"
            anchors.fill: parent
            active: state.body === CatalogScreenState.News
            visible: state.body === CatalogScreenState.News
            source: state.siteNewsListSource
            // The list searches what the home search field holds.
            onLoaded: {
                const news = item;
                if (news.hasOwnProperty("query"))
                    news.query = Qt.binding(function() { return state.searchText; });
            }
        }
        BusyIndicator {
            objectName: "homeSectionProgress"
            anchors.centerIn: parent
            visible: state.body === CatalogScreenState.Progress
            running: state.body === CatalogScreenState.Progress
        }
        LoadErrorPanel {
            objectName: "homeSectionLoadError"
            anchors.fill: parent
            visible: state.body === CatalogScreenState.LoadError
            title: state.sectionLoadErrorTitle
            details: state.errorText
            showTips: true
            retryEnabled: true
            retryLabel: qsTr("Обновить")
            onRetried: state.retrySectionPage()
        }
    }

    // The desktop's filter, beside the body while online (the feed tab has
    // its own panel).
    CatalogFilterRail {
        id: filterRail
        anchors.right: parent.right
        y: body.y
        height: body.height
        visible: state.desktopLayout && screen.online && state.currentTabKind !== 6
        screenState: state
    }

    MouseArea {
        objectName: "home-focused-mobile-search-dismiss-area"
        x: body.x
        y: body.y
        width: body.width
        height: body.height
        visible: state.phoneSearchFocused
        onClicked: state.dismissSearchFocus()
    }

    RoundButton {
        objectName: "homeScrollToTop"
        visible: state.showScrollToTop && state.currentTabKind !== 6 && !state.phoneSearchFocused
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        width: 56
        height: 56
        contentItem: AppIcon {
            name: "arrow_upward"
            size: 24
            color: AppColors.primaryForeground
        }
        background: Rectangle {
            radius: 16
            color: AppColors.primary
        }
        onClicked: state.scrollToTop()
    }
}
