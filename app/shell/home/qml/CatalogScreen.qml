import QtQuick
import QtQuick.Controls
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
    // The column (top bar, header panel, body and its floating buttons)
    // fills the width left of the desktop's side rail, which stands the
    // screen's whole height.
    // A home too narrow for the open rail beside it keeps the folded strip's
    // width for the rail, which then opens over the column.
    // (Not yet sized counts as roomy, so a wide home does not open its rail
    // in an animation at start.)
    readonly property bool railDocks: screen.width <= 0 || state.sideRailDocks(screen.width)
    readonly property real railReserved: screen.railDocks ? (filterRail.shown ? filterRail.width : 0)
                                                            + (feedPanel.shown ? feedPanel.width : 0)
                                                          : (filterRail.shown || feedPanel.shown ? 56 : 0)
    readonly property real columnWidth: screen.width - screen.railReserved
    readonly property var outCubic: [0.215, 0.61, 0.355, 1.0, 1, 1]
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    readonly property bool keyboardShown: screen.inputMethod.visible && screen.inputMethod.keyboardRectangle.height > 0
    // Header block or top-bar button for continue watching; asked again on
    // every change of the state, the block and the window.
    readonly property var continuePlacement: {
        void state.isOffline;
        void state.currentTabKind;
        void state.continueWatching.isEmpty;
        void state.continueWatching.loading;
        return state.continueWatchingPlacement(screen.continueWatchingEnabled, screen.keyboardShown,
                                               Qt.size(screen.width, screen.height));
    }
    readonly property var floatingInsets: {
        void screen.FormFactor.isPhone;
        return state.floatingButtonInsets(Qt.size(screen.width, screen.height));
    }

    CatalogScreenState {
        id: state
        objectName: "catalogScreenState"
        view: screen
        onRevealSectionTab: key => tabBar.reveal(key)
        onOfflineDeletionConfirmRequested: (title, message) => offlineDeletion.ask(title, message)
        onNewPlaylistRequested: newPlaylist.ask()
        onClearAllDownloadsConfirmRequested: clearAllQuestion.ask()
        onLegacyDownloadsNoticeRequested: legacyNotice.ask()
        onCategoryPickerRequested: picker => idPicker.ask(picker)
        onFilterSheetRequested: maxHeight => filterSheet.ask(maxHeight)
        onRootTabRequested: index => screen.rootTabRequested(index)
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
    OfflineQuestionDialog {
        id: clearAllQuestion
        objectName: "offline-clear-all-dialog"
        title: qsTrId("offline_clear_all_downloads")
        message: qsTr("Будут удалены все скачанные серии. После этого их нужно будет скачать заново.")
        confirmText: qsTrId("clear")
        onAnswer: confirmed => state.answerClearAllDownloads(confirmed)
    }
    OfflineQuestionDialog {
        id: legacyNotice
        objectName: "offline-legacy-notice"
        title: qsTrId("legacy_offline_downloads_notice_title")
        message: qsTrId("legacy_offline_downloads_notice_message")
        cancelText: qsTr("Понятно")
        confirmText: qsTrId("delete_and_redownload")
        confirmIcon: "delete_sweep"
        onAnswer: confirmed => state.answerLegacyDownloadsNotice(confirmed)
    }

    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()

    Item {
        id: chrome
        objectName: "home-search-chrome"
        readonly property bool shown: state.headerVisible || state.searchOverlayActive || topBar.fieldFocused
        readonly property bool instant: state.searchOverlayActive || topBar.fieldFocused
        width: screen.columnWidth
        visible: screen.online
        height: chrome.shown ? topBar.implicitHeight : 0
        opacity: chrome.shown ? 1 : 0
        enabled: chrome.shown
        clip: true
        Behavior on height {
            NumberAnimation {
                duration: HomeTopBarRules.chromeDuration(chrome.shown, chrome.instant, screen.FormFactor.isPhone)
                easing.type: Easing.Bezier
                easing.bezierCurve: chrome.shown ? [0.165, 0.84, 0.44, 1.0, 1, 1] : [0.645, 0.045, 0.355, 1.0, 1, 1]
            }
        }
        Behavior on opacity {
            NumberAnimation { duration: HomeTopBarRules.chromeDuration(chrome.shown, chrome.instant, screen.FormFactor.isPhone) }
        }
        HomeTopBar {
            id: topBar
            y: chrome.shown ? 0 : -topBar.implicitHeight * 0.12
            // Slides with the fold and the fade, on their timing.
            Behavior on y {
                NumberAnimation {
                    duration: HomeTopBarRules.chromeDuration(chrome.shown, chrome.instant, screen.FormFactor.isPhone)
                    easing.type: Easing.Bezier
                    easing.bezierCurve: chrome.shown ? [0.165, 0.84, 0.44, 1.0, 1, 1] : [0.645, 0.045, 0.355, 1.0, 1, 1]
                }
            }
            width: chrome.width
            state: state
            phone: screen.FormFactor.isPhone
            landscape: screen.width > screen.height
            continueWatchingButton: screen.continuePlacement.topBar === true
            onSignInRequested: screen.signInRequested()
            onSettingsRequested: screen.settingsRequested()
        }
    }

    // The header panel: the continue-watching block and, on the feed tab
    // off the desktop, the friends' news strip, which follow headerVisible;
    // then the section tab bar, which goes only with the whole panel while
    // searching.
    Item {
        id: header
        objectName: "home-header-panel"
        // A larger text scale does not enlarge the tab bar.
        AppTextScale.maximum: 1
        readonly property bool instant: state.searchOverlayActive || topBar.fieldFocused
        readonly property bool phone: screen.FormFactor.isPhone
        // Asked again when the window or the chosen layout changes (the
        // button shows the layout in effect).
        readonly property var barLayout: {
            void state.layoutMode;
            // The desktop test follows the screen being shown, which the
            // size alone does not tell; the side rail reads the same test.
            void state.desktopLayout;
            return state.tabBarLayout(screen.width * 10000 + screen.height);
        }
        readonly property bool backdrop: header.barLayout.backdrop === true
        readonly property real topInset: (header.barLayout.desktop || (header.backdrop && screen.width > screen.height)) ? 8 : 5
        // 1 shown, 0 folded away while a search text is typed: the height
        // folds towards the top edge, the panel fades faster.
        property real searchReveal: screen.searching ? 0 : 1
        Behavior on searchReveal {
            NumberAnimation {
                duration: 220
                easing.type: Easing.Bezier
                easing.bezierCurve: screen.outCubic
            }
        }
        // Places follow the conditions, not `visible`: in a hidden root tab
        // every item reads as hidden, and the whole body would lay out again.
        readonly property bool shown: screen.online && header.searchReveal > 0
        y: screen.online ? chrome.height : 0
        width: screen.columnWidth
        visible: header.shown
        // The backdrop card keeps 8 below it in landscape off the desktop, else 7.
        readonly property real cardGap: !header.backdrop ? 0
                                        : (!header.barLayout.desktop && screen.width > screen.height ? 8 : 7)
        height: !screen.online ? 0 : (header.topInset + collapsible.height + barCard.height + header.cardGap)
                                     * header.searchReveal
        opacity: screen.searching ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 160 } }
        enabled: !state.phoneSearchFocused && !screen.searching
        clip: true
        Accessible.ignored: state.phoneSearchFocused

        Item {
            id: collapsible
            objectName: "home-header-collapsible"
            readonly property real fullHeight: (continueRow.shown ? continueRow.implicitHeight : 0)
                                               + (friendsStrip.active ? friendsStrip.height : 0)
            y: header.topInset
            width: header.width
            height: state.headerVisible ? collapsible.fullHeight : 0
            opacity: state.headerVisible ? 1 : 0
            enabled: state.headerVisible
            clip: true
            Behavior on height {
                NumberAnimation {
                    duration: header.instant ? 0 : (state.headerVisible ? (header.phone ? 440 : 280) : (header.phone ? 260 : 220))
                    easing.type: Easing.Bezier
                    easing.bezierCurve: state.headerVisible ? [0.165, 0.84, 0.44, 1.0, 1, 1] : [0.645, 0.045, 0.355, 1.0, 1, 1]
                }
            }
            Behavior on opacity {
                NumberAnimation { duration: header.instant ? 0 : (state.headerVisible ? (header.phone ? 440 : 280) : (header.phone ? 260 : 220)) }
            }

            ContinueWatchingRow {
                id: continueRow
                objectName: "home-continue-watching-section"
                // Moves up by 6 % of its height while it hides.
                y: state.headerVisible ? 0 : -continueRow.implicitHeight * 0.06
                width: header.width
                block: state.continueWatching
                dense: header.barLayout.densePhone === true
                tournamentShortcut: screen.FormFactor.isPhone && state.currentTabKind === 0
                onTournamentsRequested: state.openTournamentsTab()
                shown: screen.continuePlacement.header === true
                Behavior on y { NumberAnimation { duration: header.instant ? 0 : 260 } }
            }
            // The friends' news in its compact form; its own outer padding
            // (12, 6, 12, 8), so a strip without stories takes no room at all.
            Loader {
                id: friendsStrip
                objectName: "homeFriendsNewsStrip"
                y: continueRow.shown ? continueRow.implicitHeight : 0
                width: header.width
                height: friendsStrip.item ? (friendsStrip.item as Item).implicitHeight : 0
                active: state.currentTabKind === 6 && !header.barLayout.desktop && state.signedIn
                         && state.friendsNewsStripSource.toString().length > 0
                visible: friendsStrip.active
                source: state.friendsNewsStripSource
                onLoaded: {
                    const strip = friendsStrip.item;
                    strip.compact = true;
                    strip.leftPadding = 12;
                    strip.topPadding = 6;
                    strip.rightPadding = 12;
                    strip.bottomPadding = 8;
                }
            }
        }

        // Under the app backdrop the bar sits on a translucent card.
        HomeBackdropCard {
            id: barCard
            objectName: "home-section-bar-card"
            readonly property real side: header.backdrop ? (header.barLayout.desktop ? 18 : 6) : 0
            backdrop: header.backdrop
            x: barCard.side
            y: collapsible.y + collapsible.height
            width: header.width - 2 * barCard.side
            height: tabBar.implicitHeight

            CatalogSectionTabBar {
                id: tabBar
                width: barCard.width
                height: tabBar.implicitHeight
                tabs: state.tabs
                currentKey: state.currentTabKey
                metrics: header.barLayout
                sidePadding: header.backdrop && header.barLayout.desktop ? 0 : (header.barLayout.sidePadding || 16)
                screenState: state
                onTabTapped: key => state.selectSectionTabByKey(key)
                onLayoutButtonTapped: state.openHomeSettings()
            }
        }
    }

    // On phones the regular tournament shortcut floats over the body of
    // Главная unless the continue-watching block shows in the header or the
    // keyboard is up.
    HomeTournamentsShortcut {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.floatingInsets.tournamentShortcut
        z: 2
        visible: screen.FormFactor.isPhone && screen.online && state.currentTabKind === 0
                 && screen.continuePlacement.header !== true && !state.phoneSearchFocused && !screen.keyboardShown
        onTapped: state.openTournamentsTab()
    }

    // The desktop's filter, beside the column while online (the feed tab
    // has its own panel). Made before the body: Tab reads the filters
    // before the titles they choose.
    CatalogFilterRail {
        id: filterRail
        anchors.right: parent.right
        height: screen.height
        readonly property bool shown: state.desktopLayout && screen.online && state.currentTabKind !== 6
        visible: filterRail.shown
        docked: screen.railDocks
        z: filterRail.overlayOpen ? 4 : 0
        screenState: state
    }
    UsersFeedSidePanel {
        id: feedPanel
        anchors.right: parent.right
        height: screen.height
        readonly property bool shown: state.desktopLayout && screen.online && state.currentTabKind === 6
        visible: feedPanel.shown
        docked: screen.railDocks
        z: feedPanel.overlayOpen ? 4 : 0
        screenState: state
    }
    // Under a rail opened over the column: dims the column, a tap on it
    // folds the rail again.
    Rectangle {
        objectName: "homeRailScrim"
        readonly property bool open: (filterRail.shown && filterRail.overlayOpen) || (feedPanel.shown && feedPanel.overlayOpen)
        width: screen.columnWidth
        height: screen.height
        z: 3
        visible: open
        color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.36 : 0.18)
        TapHandler {
            onTapped: {
                filterRail.overlayOpen = false;
                feedPanel.overlayOpen = false;
            }
        }
    }

    Item {
        id: body
        objectName: "home-content-body"
        y: (screen.online ? chrome.height : 0) + (header.shown ? header.height : 0)
        width: screen.columnWidth
        height: screen.height - body.y
        enabled: !state.phoneSearchFocused
        Accessible.ignored: state.phoneSearchFocused

        TapHandler {
            // Taps reach the content below as well.
            property string sharesPressBecause: "it only ends the search box's focus; the content's own taps are meant to act too"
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
        PullRefreshArc {
            objectName: "homePullArc"
            anchors.horizontalCenter: parent.horizontalCenter
            pull: content.visible ? content.pull : 0
            displacement: content.pullDisplacement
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
        AppBusyIndicator {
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
        anchors.rightMargin: 16 + screen.width - screen.columnWidth
        anchors.bottomMargin: screen.floatingInsets.scrollToTop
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
