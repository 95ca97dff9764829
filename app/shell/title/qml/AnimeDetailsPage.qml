pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads
import Quorvinel.Shell.Title

// The phone, tablet and desktop title page: the top bar with the title and
// its actions, the tab bar from two tabs on, and the tabs in a swipeable
// view. The state starts the loads; offline it shows what it was given.
Rectangle {
    id: page
    objectName: "animeDetailsPage"

    property var anime: null
    property int initialTab: 0
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool startWatching: false
    property bool playDownloaded: false
    property bool fromTitleCache: false
    property bool offlineMode: false
    readonly property alias pageState: titleState

    signal closeRequested()

    // The route's flag: no other route lies over this one.
    property bool routeCurrent: true

    // The layouts follow the size the app's layout scope gives (else the
    // window's), which may differ from the page's own.
    readonly property var layoutScope: page.AppScopes.layoutScope
    readonly property real titleLayoutWidth: page.layoutScope ? page.layoutScope.scaledWidth
                                             : (page.Window.window ? page.Window.window.width : page.width)
    readonly property real titleLayoutHeight: page.layoutScope ? page.layoutScope.scaledHeight
                                              : (page.Window.window ? page.Window.window.height : page.height)
    readonly property var layout: titleState.titleLayout(page.titleLayoutWidth, page.titleLayoutHeight,
                                                    page.FormFactor.isPhone, page.FormFactor.isTablet,
                                                    page.FormFactor.isTv)
    readonly property string infoLayoutKind: TitlePhoneRules.infoLayout(page.titleLayoutWidth, page.titleLayoutHeight,
                                                                         page.FormFactor.isPhone,
                                                                         page.FormFactor.isTablet, page.FormFactor.isTv)
    readonly property bool phoneLandscape: page.layout.phoneLandscape
    readonly property bool compact: page.layout.compact
    readonly property bool phonePortrait: page.FormFactor.isPhone && !page.phoneLandscape
    readonly property bool overStats: titleState.selectedTab === titleState.statsTabIndex && titleState.statsTabIndex >= 0
    readonly property bool darkBar: page.overStats && AppThemeController.darkMode
    readonly property color barForeground: page.darkBar ? "#ffffff" : AppColors.surfaceForeground
    readonly property var tabKeys: {
        const keys = [];
        if (titleState.infoTabShown)
            keys.push("anime-details-tab-info");
        keys.push("anime-details-tab-episodes");
        if (titleState.roomsTabIndex >= 0)
            keys.push("anime-details-tab-rooms");
        if (titleState.statsTabIndex >= 0)
            keys.push("anime-details-tab-stats");
        return keys;
    }

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    focus: true
    Keys.onEscapePressed: page.closeRequested()

    AnimeDetailsPageState {
        id: titleState
        objectName: "animeDetailsPageState"
        view: page
        anime: page.anime
        initialTab: page.initialTab
        initialEpisodeIndex: page.initialEpisodeIndex
        startPositionSeconds: page.startPositionSeconds
        startWatching: page.startWatching
        playDownloaded: page.playDownloaded
        fromTitleCache: page.fromTitleCache
        offlineMode: page.offlineMode
        textScale: AppSettings.fontScale
    }
    // Until the pages are laid out the swipe view's index is its own; then it
    // follows the state (the first tab, go to episodes) and reports swipes.
    property bool tabsReady: false
    // The first tab's view stands, and the episodes tab's.
    property bool leadTabBuilt: false
    property bool episodesTabBuilt: false
    Component.onCompleted: titleState.start()
    Timer {
        interval: 0
        running: true
        onTriggered: page.settleTabs()
    }
    function settleTabs() {
        page.tabsReady = true;
        page.followSelectedTab();
    }
    // The route is the top one and nothing of the page's own (a sheet, a menu) lies over it.
    function isTopRoute() {
        return page.routeCurrent && !page.sheetOpened(page.listStatusSheet) && !page.sheetOpened(page.ratingSheet)
               && !page.sheetOpened(page.watchOrderSheet) && !page.sheetOpened(page.commentsSheet)
               && !page.sheetOpened(page.adminMenu);
    }
    function followSelectedTab() {
        if (page.tabsReady && !tabMove.running && pages.currentIndex !== titleState.selectedTab)
            pages.setCurrentIndex(titleState.selectedTab);
    }
    // Go to episodes: the pages glide over 260 ms, easing out, then the
    // swipe view takes the index it already shows.
    function moveToTab(index) {
        const view = pages.contentItem as ListView;
        if (!page.tabsReady || !view || pages.currentIndex === index)
            return;
        tabMove.stop();
        tabMove.index = index;
        tabMove.from = view.contentX;
        tabMove.to = view.originX + index * (pages.width + pages.spacing);
        tabMove.start();
    }
    NumberAnimation {
        id: tabMove
        objectName: "anime-details-tab-move"
        property int index: 0
        target: pages.contentItem
        property: "contentX"
        duration: 260
        easing.type: Easing.OutCubic
        onFinished: {
            pages.setCurrentIndex(tabMove.index);
            page.followSelectedTab();
        }
    }
    Connections {
        target: titleState
        function onTabMoveRequested(index) { page.moveToTab(index); }
    }
    Connections {
        target: titleState
        function onChanged() { page.followSelectedTab(); }
    }
    // The favourites' sign-in: the shell's sheet, found by its address so the
    // page does not import the sign-in module; its close ends the page's wait.
    Connections {
        target: titleState
        function onFavoritesSignInRequested() { page.openFavoritesSignIn(); }
    }
    function openFavoritesSignIn() {
        const component = Qt.createComponent("qrc:/Quorvinel/Shell/SignIn/SignInScreen.qml");
        const sheet = component.status === Component.Ready
            ? component.createObject(page.Overlay.overlay || page,
                                     {"signedInCallback": () => titleState.loadFavoritesFromView()})
            : null;
        if (!sheet) {
            titleState.signInSheetClosed();
            return;
        }
        sheet.closed.connect(() => {
            titleState.signInSheetClosed();
            sheet.destroy();
        });
        sheet.open();
    }

    Rectangle {
        id: topBar
        objectName: "anime-details-top-bar"
        width: parent.width
        height: titleState.topBarHeight(page.phoneLandscape)
        color: page.darkBar ? "#0E1116" : AppColors.pageBackground

        Row {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            AbstractButton {
                id: back
                objectName: "anime-details-back"
                width: 44
                height: 44
                onClicked: page.closeRequested()
                contentItem: AppIcon {
                    name: "arrow_back"
                    size: 24
                    color: page.barForeground
                }
                background: Rectangle {
                    radius: width / 2
                    color: "transparent"
                    FocusRing { shown: back.visualFocus }
                }
            }
        }

        CopyableTitleText {
            id: titleText
            objectName: "anime-details-title"
            anchors.left: leading.right
            anchors.leftMargin: 8
            anchors.right: actions.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            title: titleState.currentTitle
            color: page.barForeground
            onCopyRequested: titleState.copyTitle()
        }

        Row {
            id: actions
            objectName: "anime-details-actions"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: titleState.showActions

            DownloadsIndicator {
                objectName: "downloads_active"
                iconColor: page.barForeground
                anchors.verticalCenter: parent.verticalCenter
            }
            MyListStatusButton {
                objectName: "anime-details-list-status"
                visible: page.phoneLandscape
                statusLabel: titleState.listStatusLabel
                statusCode: titleState.listStatus
                busy: titleState.listStatusBusy
                anchors.verticalCenter: parent.verticalCenter
                onClicked: titleState.openListStatusSheet()
            }
            TitleCommentsButton {
                objectName: "anime-details-comments"
                visible: page.phoneLandscape
                tooltipText: titleState.commentsLabel
                anchors.verticalCenter: parent.verticalCenter
                onClicked: titleState.openCommentsSheet(page.phoneLandscape, page.isTopRoute())
            }
            TitleRatingChip {
                visible: !page.phonePortrait
                ratingText: titleState.ratingText
                // Only the first rating spins: a later load keeps the score shown.
                loading: titleState.ratingLoading && !titleState.hasRatingState
                dense: page.phoneLandscape
                anchors.verticalCenter: parent.verticalCenter
                onClicked: titleState.openRatingSheet()
            }
            ReleaseSubscriptionButton {
                visible: titleState.showReleaseButton
                dense: page.phoneLandscape
                busy: titleState.releaseCheckInProgress || titleState.releaseBusy
                subscribed: titleState.releaseSubscribed
                tooltipText: titleState.releaseLabel
                anchors.verticalCenter: parent.verticalCenter
                onClicked: titleState.onReleaseSubscriptionTap()
            }
            AbstractButton {
                id: adminMenuButton
                objectName: "anime-details-admin-menu"
                visible: titleState.showAdminMenu
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                background: Rectangle {
                    radius: width / 2
                    color: "transparent"
                    FocusRing { shown: adminMenuButton.visualFocus }
                }
                contentItem: AppIcon {
                    name: "more_vert"
                    size: 22
                    color: page.barForeground
                }
                onClicked: {
                    if (!page.adminMenu)
                        page.adminMenu = adminMenuComponent.createObject(adminMenuButton) as Menu;
                    page.adminMenu.open();
                }
                Component {
                    id: adminMenuComponent
                    // Under the button and opening leftwards: the button ends
                    // the app bar, and a menu from its left edge ran past the window.
                    Menu {
                        objectName: "anime-details-admin-menu-popup"
                        x: adminMenuButton.width - width
                        y: adminMenuButton.height
                        MenuItem {
                            objectName: "test_push"
                            height: 48
                            text: qsTr("Тестовый push")
                            onTriggered: titleState.sendTestPush()
                        }
                    }
                }
            }
        }
    }

    TitlePageTabBar {
        id: tabBar
        anchors.top: topBar.bottom
        width: parent.width
        height: titleState.tabCount >= 2 ? titleState.tabBarHeight(page.compact, page.phoneLandscape) : 0
        visible: titleState.tabCount >= 2
        labels: titleState.tabLabels
        keys: page.tabKeys
        lightStyle: page.darkBar
        labelSize: page.compact ? 13 : (page.phoneLandscape ? 13.5 : 14)
        currentIndex: pages.currentIndex
    }

    AppSwipeView {
        id: pages
        objectName: "anime-details-pages"
        anchors.top: tabBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        currentIndex: tabBar.currentIndex
        onCurrentIndexChanged: {
            if (page.tabsReady)
                titleState.selectedTab = pages.currentIndex;
        }

        Repeater {
            model: page.tabKeys
            delegate: Item {
                id: tabPage
                required property string modelData
                required property int index
                visible: pages.shows(tabPage)
                // The tab the page opens on is built first, then Серии, then
                // the others; each over several frames, not in the one that
                // opens the page.
                readonly property bool mayBuild: tabPage.index === titleState.selectedTab
                                                 || (page.leadTabBuilt && (tabPage.modelData === "anime-details-tab-episodes"
                                                                           || page.episodesTabBuilt))
                // One slot a page, making the tab of the page's key.
                IncubatedSlot {
                    active: tabPage.mayBuild
                    delegate: tabPage.modelData === "anime-details-tab-info" ? infoTab
                              : tabPage.modelData === "anime-details-tab-episodes" ? episodesTab
                              : tabPage.modelData === "anime-details-tab-rooms" ? roomsTab
                              : statsTab
                    onBuilt: {
                        page.leadTabBuilt = true;
                        if (tabPage.modelData === "anime-details-tab-episodes")
                            page.episodesTabBuilt = true;
                    }
                }
                Component {
                    id: infoTab
                    AnimeInfoTab {
                        width: tabPage.width
                        height: tabPage.height
                        pageState: titleState
                        wide: page.layout.wide
                        layoutKind: page.infoLayoutKind
                        layoutWidth: page.titleLayoutWidth
                        layoutHeight: page.titleLayoutHeight
                    }
                }
                Component {
                    id: episodesTab
                    TitleEpisodesTab {
                        width: tabPage.width
                        height: tabPage.height
                        key: titleState.episodesTabKey
                        anime: titleState.watchTabAnime
                        episodes: titleState.watchTabEpisodes
                        initialEpisodeIndex: page.initialEpisodeIndex
                        startPositionSeconds: page.startPositionSeconds
                        playAtOnce: titleState.playAtOnce
                        legacyDetailsKey: titleState.legacyDetailsKey
                        playDownloaded: page.playDownloaded
                        fromTitleCache: page.fromTitleCache
                        offlineMode: page.offlineMode
                        active: titleState.selectedTab === titleState.episodesTabIndex
                        hydrating: titleState.hydrating
                    }
                }
                Component {
                    id: roomsTab
                    TitleWatchRoomsTab {
                        width: tabPage.width
                        height: tabPage.height
                        anime: titleState.currentAnime
                        tabSource: titleState.watchRoomsTabSource
                    }
                }
                Component {
                    id: statsTab
                    AnimeStatsScreen {
                        width: tabPage.width
                        height: tabPage.height
                        anime: titleState.currentAnime
                        animeId: titleState.titleId
                        viewCount: titleState.viewCount
                        commentCount: titleState.commentCount
                        accentColor: "#4A90FF"
                    }
                }
            }
        }
    }

    // The sheets and the admin menu are made when first asked for: most
    // pages close without one, and made with the page they held the step
    // that opened it.
    property Menu adminMenu: null
    property ListStatusSheet listStatusSheet: null
    property TitleRatingSheet ratingSheet: null
    property WatchOrderSheet watchOrderSheet: null
    property TitleCommentsFullSheet commentsSheet: null
    function sheetOpened(sheet) {
        return sheet !== null && sheet.opened;
    }
    Component {
        id: listStatusSheetComponent
        ListStatusSheet {
            rows: titleState.listStatusSheetRows
            overBackdrop: page.AppScopes.hasAppBackdrop
            onStatusPicked: code => titleState.chooseListStatus(code)
            onClosed: page.forceActiveFocus()
        }
    }
    Component {
        id: ratingSheetComponent
        TitleRatingSheet {
            pageState: titleState
            overBackdrop: page.AppScopes.hasAppBackdrop
            pictureUrl: titleState.ratingPictureUrl
            onClosed: page.forceActiveFocus()
        }
    }
    Component {
        id: watchOrderSheetComponent
        WatchOrderSheet {
            rows: titleState.watchOrderRows
            overBackdrop: page.AppScopes.hasAppBackdrop
            onRowPicked: index => titleState.chooseWatchOrderRow(index)
            onClosed: page.forceActiveFocus()
        }
    }
    Component {
        id: commentsSheetComponent
        TitleCommentsFullSheet {
            backdrop: page.AppScopes.hasAppBackdrop
            sheetSource: titleState.commentsSheetSource
            postId: titleState.titleId
            commentCount: titleState.commentCount
            title: titleState.commentsSheetTitle
        }
    }
    Connections {
        target: titleState
        function onListStatusSheetRequested() {
            if (!page.listStatusSheet)
                page.listStatusSheet = listStatusSheetComponent.createObject(page) as ListStatusSheet;
            page.listStatusSheet.open();
        }
        function onRatingSheetRequested() {
            if (!page.ratingSheet)
                page.ratingSheet = ratingSheetComponent.createObject(page) as TitleRatingSheet;
            page.ratingSheet.open();
        }
        function onWatchOrderSheetRequested() {
            if (!page.watchOrderSheet)
                page.watchOrderSheet = watchOrderSheetComponent.createObject(page) as WatchOrderSheet;
            page.watchOrderSheet.open();
        }
        function onCommentsSheetRequested() {
            if (!page.commentsSheet)
                page.commentsSheet = commentsSheetComponent.createObject(page) as TitleCommentsFullSheet;
            page.commentsSheet.open();
        }
    }
}
