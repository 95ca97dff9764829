import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList
import Quorvinel.Shell
import Quorvinel.Shell.SignIn

// The screen the user lives in on phones, tablets and the desktop: six tabs
// in one stack that keeps built pages alive, in the phone, side-menu or wide
// layout the state chooses. Pages and sheets go on the app's navigator.
Item {
    id: screen
    objectName: "legacyRootScreen"
    // The app's navigator; pages pushed over the root go on it.
    property StackView navigator: null
    readonly property alias rootState: state
    readonly property bool landscape: screen.width > screen.height
    readonly property int layoutKind: state.layout
    readonly property bool phone: screen.layoutKind === 0
    readonly property bool wide: screen.layoutKind === 2
    readonly property int tab: state.selectedTab
    readonly property var titles: state.tabTitles

    LegacyRootScreenState {
        id: state
        objectName: "legacyRootScreenState"
        view: screen
        navigator: screen.navigator
        watchConnectivity: true
        onSignInSheetRequested: screen.openSignInSheet()
        onVisibilitySheetRequested: current => screen.openVisibilitySheet(current)
        onDailyWheelScreenRequested: screen.pushDailyWheelPage()
        onMessagesHubPageRequested: screen.pushMessagesHub()
        onSettingsPageRequested: screen.pushSettingsStandIn()
    }

    Component.onCompleted: {
        state.start();
        state.scheduleFirstFrame();
    }

    function pushPage(component, properties) {
        if (!screen.navigator)
            return null;
        return screen.navigator.push(component, properties);
    }

    function openSignInSheet() {
        // A sheet needs a window to show in.
        if (!screen.Window.window) {
            state.signInSheetClosed();
            return;
        }
        const host = screen.navigator ? screen.navigator : screen;
        // Made a slice at a time: the start-up's sheet comes while the
        // boot's frames still draw.
        SignInSheet.openWhenMade(host, false, function() { state.signedInFromSheet(); }, function(sheet) {
            if (!sheet) {
                state.signInSheetClosed();
                return;
            }
            // The screen went while the sheet was made.
            if (!screen.Window.window) {
                sheet.destroy();
                return;
            }
            sheet.closed.connect(function() {
                state.signInSheetClosed();
                sheet.destroy();
            });
        });
    }

    function openVisibilitySheet(current) {
        if (!screen.Window.window) {
            state.visibilitySheetClosed("");
            return;
        }
        const sheet = visibilitySheet.createObject(screen, { current: current }) as ProfileVisibilitySheet;
        if (!sheet) {
            state.visibilitySheetClosed("");
            return;
        }
        sheet.closed.connect(function() {
            state.visibilitySheetClosed(sheet.chosen);
            sheet.destroy();
        });
        sheet.open();
    }

    Component {
        id: visibilitySheet
        ProfileVisibilitySheet {}
    }

    function openSettings() {
        state.requestSettings();
    }

    function pushSettingsStandIn() {
        screen.pushPage(pushedPage, { objectName: "settingsScreen", title: qsTrId("settings") });
    }

    function pushDailyWheelPage() {
        screen.pushPage(pushedPage, {
            objectName: "dailyWheelScreen",
            title: qsTr("Карусель удачи"),
            contentUrl: state.dailyWheelScreenUrl,
            choices: [
                { label: qsTrId("nav_home"), value: 0 },
                { label: qsTrId("nav_schedule"), value: 1 },
                { label: qsTrId("nav_my_list"), value: 2 },
                { label: qsTrId("nav_profile"), value: 3 },
                { label: qsTrId("messages"), value: 4 }
            ],
            onClosedWith: function(value) { state.dailyWheelScreenClosed(value); }
        });
    }

    function pushMessagesHub() {
        screen.pushPage(pushedPage, { objectName: "messagesHubPage", title: qsTrId("messages") });
    }

    Component {
        id: pushedPage
        RootPushedPage {}
    }

    // The links the root hands to the home and schedule pages.
    readonly property var homeLinks: [
        { label: qsTrId("login"), run: function() { state.promptSignInFromTab(); } },
        { label: qsTrId("messages"), run: function() { state.openMessagesTab(true); } },
        { label: qsTrId("settings"), run: function() { screen.openSettings(); } },
        { label: qsTr("Карусель"), run: function() { state.requestDailyWheel(); } },
        { label: qsTrId("nav_my_list"), run: function() { state.selectTab(2); } }
    ]

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    // --- navigation surfaces -------------------------------------------------

    RootSideMenu {
        id: sideMenu
        objectName: "sideMenu"
        visible: screen.layoutKind === 1
        height: screen.height
        selectedTab: state.selectedTab
        unreadTotal: state.unreadTotal
        signedIn: state.signedIn
        expanded: state.railExpanded
        landscape: screen.landscape
        onTabTapped: index => state.selectTab(index)
        onToggleTapped: state.setRailExpanded(!state.railExpanded)
        onSettingsTapped: screen.openSettings()
        onDailyWheelTapped: state.requestDailyWheel()
        onSignInTapped: state.promptSignIn()
    }

    WideDashboardColumn {
        id: dashboard
        objectName: "wideDashboardColumn"
        visible: screen.wide
        height: screen.height
        selectedTab: state.selectedTab
        unreadTotal: state.unreadTotal
        signedIn: state.signedIn
        comments: state.recentComments
        dashboard: state.dashboard
        onTabTapped: index => {
            state.selectTab(index);
            if (index === 0 && state.dashboard)
                state.dashboard.reloadContinueWatching();
        }
    }

    // --- the body column -------------------------------------------------------

    readonly property real bodyX: screen.layoutKind === 1 ? sideMenu.width : (screen.wide ? dashboard.width : 0)
    readonly property bool roomyHeaderShown: !screen.phone && screen.tab === 2 && !(screen.wide && state.signedIn)
    readonly property bool phoneAppBarShown: screen.phone && (screen.tab === 2 || screen.tab === 3 || screen.tab === 5)
    readonly property real topInset: 0
    readonly property real headerHeight: screen.roomyHeaderShown ? 64 + screen.topInset
                                         : (screen.phoneAppBarShown ? 56 + screen.topInset : 0)

    // The phone's app bar on tabs 2, 3 and 5.
    Rectangle {
        id: phoneAppBar
        objectName: "phoneAppBar"
        visible: screen.phoneAppBarShown
        width: screen.width
        height: screen.headerHeight
        color: AppScopes.hasAppBackdrop ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.72, 0.8) : AppColors.pageBackground

        readonly property bool tournamentDetail: screen.tab === 5 && state.headerDetailOpen
        readonly property bool queryBarShown: screen.tab === 2 && screen.landscape

        ToolButton {
            id: headerBack
            objectName: "tournamentsBackButton"
            visible: phoneAppBar.tournamentDetail
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            ToolTip.text: qsTr("К списку турниров")
            ToolTip.visible: headerBack.hovered
            contentItem: AppIcon {
                name: "arrow_back"
                size: 22
                color: AppColors.surfaceForeground
            }
            onClicked: state.runHeaderBack()
        }
        Text {
            objectName: "phoneAppBarTitle"
            visible: !phoneAppBar.queryBarShown
            x: headerBack.visible ? headerBack.x + headerBack.width + 8 : 16
            anchors.verticalCenter: parent.verticalCenter
            width: phoneActions.x - x - 8
            text: screen.tab === 5 && state.headerDetailOpen ? state.headerTitle : (screen.titles[screen.tab] || "")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Black
            elide: Text.ElideRight
        }
        // Made while shown, so a pending search commit dies with it.
        Loader {
            objectName: "phoneMyListToolbar"
            active: phoneAppBar.visible && phoneAppBar.queryBarShown
            visible: active
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: phoneActions.x - x - 8
            sourceComponent: myListToolbar
            onLoaded: screen.wireMyListToolbar(item as MyListToolbar)
        }
        Item {
            id: phoneActions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: screen.tab === 2 ? phoneMyListActions.width : phoneOtherActions.width
            height: 42
            RootActionRow {
                id: phoneMyListActions
                objectName: "phoneMyListHeaderActions"
                visible: screen.tab === 2
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                actions: state.myListHeaderActions
                onSignInTapped: state.promptSignIn()
                onSettingsTapped: screen.openSettings()
            }
            RootActionRow {
                id: phoneOtherActions
                objectName: "phoneHeaderActions"
                visible: screen.tab !== 2
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                actions: state.actionSet(screen.tab === 3 ? "profile"
                                                          : (phoneAppBar.tournamentDetail ? "tournamentDetail" : "default"),
                                         state.signedIn, screen.tab)
                signedIn: state.signedIn
                visibility: state.profileVisibility
                hasRefresh: state.headerHasRefresh
                onSignInTapped: state.promptSignIn()
                onSettingsTapped: screen.openSettings()
                onProfileSettingsTapped: state.requestProfileSettings()
                onRefreshTapped: state.runHeaderRefresh()
                onVisibilityTapped: state.openVisibilitySheet()
            }
        }
    }

    // The header row of the side-menu and wide layouts, on the my-list tab.
    Rectangle {
        id: roomyHeader
        objectName: "roomyHeaderRow"
        visible: screen.roomyHeaderShown && !state.wheelInline
        x: screen.bodyX
        width: screen.width - screen.bodyX
        height: screen.headerHeight
        color: AppScopes.hasAppBackdrop ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.72, 0.8) : AppColors.pageBackground
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Qt.alpha(AppColors.outlineVariant, 0.4)
        }
        Item {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: screen.topInset + 8
            anchors.bottomMargin: 8
            Loader {
                objectName: "roomyMyListToolbar"
                active: screen.roomyHeaderShown && !screen.wide
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - roomyActions.width - 12
                sourceComponent: myListToolbar
                onLoaded: screen.wireMyListToolbar(item as MyListToolbar)
            }
            Text {
                objectName: "roomyHeaderTitle"
                visible: screen.wide
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - roomyActions.width - 12
                text: screen.titles[2] || ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            RootActionRow {
                id: roomyActions
                objectName: "myListHeaderActions"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                actions: state.myListHeaderActions
                onSignInTapped: state.promptSignIn()
                onSettingsTapped: screen.openSettings()
            }
        }
    }

    // The tab pages: built once visited, kept alive while hidden.
    StackLayout {
        id: pages
        objectName: "rootTabPages"
        visible: screen.phone || !state.wheelInline
        x: screen.bodyX
        y: screen.headerHeight
        width: screen.width - screen.bodyX
        height: screen.height - screen.headerHeight
        currentIndex: state.selectedTab

        // The home screen, built once its tab has been visited.
        Loader {
            objectName: "rootTab0"
            active: state.selectedTab >= 0 && state.tabBuilt(0)
            sourceComponent: homeTabView
            onLoaded: screen.wireHomeTab(item as HomeTabView)
        }
        ResponsiveTabBody {
            objectName: "rootTab1Body"
            maxWidth: RootTabBodies.maxWidth("schedule", FormFactor.isTv, FormFactor.isDesktop)
            RootTabPage {
                anchors.fill: parent
                objectName: "rootTab1"
                built: state.selectedTab >= 0 && state.tabBuilt(1)
                pageKey: "schedule"
                pageName: "scheduleScreen"
                screenProperties: ({
                    rootState: state,
                    showHeader: !FormFactor.isTv,
                    bottomPadding: screen.pagePadding
                })
                outline: ({
                    title: screen.titles[1] || "",
                    bottomPadding: screen.pagePadding,
                    inputs: ["unread: " + state.unreadTotal],
                    links: screen.homeLinks.slice(0, 3)
                })
            }
        }
        RootTabPage {
            objectName: "rootTab2"
            built: state.selectedTab >= 0 && state.tabBuilt(2)
            pageKey: state.myListKey
            pageName: state.myListKey
            screenName: "myListScreen"
            screenProperties: ({
                controlled: !screen.phone || screen.landscape,
                hostSearchText: state.myListQuery,
                hostSort: state.myListSortMode,
                rootState: state,
                showDesktopHeader: screen.wide && state.signedIn,
                headerActions: myListDesktopHeaderActions,
                wireHeaderActions: screen.wireMyListHeaderActions,
                bottomPadding: screen.pagePadding
            })
            outline: ({
                title: screen.titles[2] || "",
                bottomPadding: screen.pagePadding,
                inputs: ["roomy: " + (!screen.phone || screen.landscape), "query: " + state.myListQuery,
                         "own header: " + (screen.wide && state.signedIn)]
            })
        }
        ResponsiveTabBody {
            objectName: "rootTab3Body"
            maxWidth: RootTabBodies.maxWidth("profile", FormFactor.isTv, FormFactor.isDesktop)
            RootTabPage {
                anchors.fill: parent
                objectName: "rootTab3"
                built: state.selectedTab >= 0 && state.tabBuilt(3)
                // A registered screen follows the counter itself (it refreshes on a new value).
                pageKey: registered ? state.profileKey : state.profileKey + "#" + state.profileGeneration
                pageName: state.profileKey
                screenProperties: ({ refreshCounter: state.profileGeneration })
                outline: ({
                    title: screen.titles[3] || "",
                    bottomPadding: screen.pagePadding,
                    inputs: ["generation: " + state.profileGeneration]
                })
            }
        }
        ResponsiveTabBody {
            objectName: "rootTab4Body"
            maxWidth: RootTabBodies.maxWidth("messages", FormFactor.isTv, FormFactor.isDesktop)
            RootTabPage {
                anchors.fill: parent
                objectName: "rootTab4"
                // The hub is a large tree: made over several frames, it
                // leaves the window drawing while it is built.
                asynchronous: true
                built: state.selectedTab >= 0 && state.tabBuilt(4)
                pageKey: state.messagesKey
                pageName: state.messagesKey === "" ? "messagesGuestBox" : state.messagesKey
                // One hub screen for every user; the key gives each user a new one.
                screenName: state.messagesKey === "" ? "" : "messages"
                empty: state.messagesKey === ""
                outline: ({
                    title: screen.titles[4] || "",
                    bottomPadding: screen.pagePadding,
                    inputs: ["first tab: 0", "unread: " + state.unreadTotal]
                })
            }
        }
        RootTabPage {
            objectName: "rootTab5"
            built: state.selectedTab >= 0 && state.tabBuilt(5)
            pageKey: "tournaments#" + state.tournamentsGeneration
            pageName: "tournamentsScreen"
            // The registered screen publishes its header to the root's state.
            screenProperties: ({
                refreshToken: state.tournamentsGeneration,
                embeddedInRoot: true,
                openedAsPage: false,
                hostShowsHeader: screen.phone,
                headerHost: state,
                headerActions: screen.phone ? [] : [tournamentsFullActions],
                compactHeaderActions: screen.phone ? [] : [tournamentsShortActions]
            })
            outline: ({
                title: state.headerDetailOpen ? state.headerTitle : (screen.titles[5] || ""),
                bottomPadding: screen.pagePadding,
                inputs: ["generation: " + state.tournamentsGeneration, "phone: " + screen.phone],
                links: [{ label: qsTr("Турниры"), run: screen.openTournamentDetail }]
            })
        }
    }

    // The room a page leaves under its last row so that it scrolls clear of
    // the phone's floating bar, by the bar's own metrics.
    readonly property real pagePadding: screen.phone ? screen.FormFactor.navBarContentPadding : 0

    // The tournaments page's own header on roomy layouts: the full set (with
    // the account button) and the short one (the theme switch alone). The
    // page places them in its header; until then they wait here unseen.
    Item {
        visible: false
        RootActionRow {
            id: tournamentsFullActions
            objectName: "tournamentsFullActions"
            actions: state.actionSet("tournamentsFull", state.signedIn, state.selectedTab)
            signedIn: state.signedIn
            onSignInTapped: state.promptSignIn()
            onSettingsTapped: screen.openSettings()
        }
        RootActionRow {
            id: tournamentsShortActions
            objectName: "tournamentsShortActions"
            actions: state.actionSet("tournamentsShort", state.signedIn, state.selectedTab)
        }
    }

    // The stand-in's detail view publishes its header as the page would.
    function openTournamentDetail() {
        state.applyEmbeddedHeader(true, qsTr("Турниры"), screen.closeTournamentDetail, undefined);
    }
    function closeTournamentDetail() {
        state.applyEmbeddedHeader(false, qsTr("Турниры"), undefined, undefined);
    }

    // The inline daily wheel replaces the body column on roomy layouts.
    // Made only while it shows: the wheel loads and polls while it lives.
    Loader {
        active: !screen.phone && state.wheelInline
        x: screen.bodyX
        width: screen.width - screen.bodyX
        height: screen.height
        sourceComponent: inlineWheel
        onLoaded: {
            const wheel = item as RootInlineDailyWheel;
            if (!wheel)
                return;
            wheel.wheelUrl = state.dailyWheelScreenUrl;
            wheel.closeTapped.connect(state.closeInlineWheel);
        }
    }
    Component {
        id: inlineWheel
        RootInlineDailyWheel {
            objectName: "inlineDailyWheel"
        }
    }

    // Root tab 0 with the root's actions.
    Component {
        id: homeTabView
        HomeTabView {
            objectName: "homeTabView"
        }
    }
    function wireHomeTab(home) {
        if (!home)
            return;
        // The wide layout shows continue watching in its dashboard column.
        home.continueWatchingEnabled = Qt.binding(function() { return !screen.wide; });
        home.signInRequested.connect(state.promptSignInFromTab);
        home.settingsRequested.connect(screen.openSettings);
        home.dailyWheelRequested.connect(state.requestDailyWheel);
        home.rootTabRequested.connect(state.selectTab);
        // The home banner's wheel opens through the root.
        state.linkHomeScreen(home.catalogState);
        home.catalogStateChanged.connect(function() { state.linkHomeScreen(home.catalogState); });
    }

    RootPhoneNavBar {
        objectName: "phoneNavBar"
        blurSource: pages
        selectedTab: state.selectedTab
        unreadTotal: state.unreadTotal
        signedIn: state.signedIn
        onTabTapped: index => state.selectTab(index)
    }

    // The root keeps the my-list search text and sort; the toolbar hands new
    // ones over (the root ignores unchanged ones).
    Component {
        id: myListToolbar
        MyListToolbar {}
    }
    // The root's header actions in the my-list screen's own desktop header,
    // where the root shows no header row of its own.
    Component {
        id: myListDesktopHeaderActions
        RootActionRow {
            objectName: "myListDesktopHeaderActions"
        }
    }
    function wireMyListHeaderActions(row) {
        if (!row)
            return;
        row.actions = Qt.binding(function() { return state.actionSet("compact", state.signedIn, state.selectedTab); });
        row.signInTapped.connect(state.promptSignIn);
        row.settingsTapped.connect(screen.openSettings);
    }
    function wireMyListToolbar(toolbar) {
        if (!toolbar)
            return;
        toolbar.startWith(state.myListQuery);
        toolbar.sortMode = Qt.binding(function() { return state.myListSortMode; });
        toolbar.landscape = Qt.binding(function() { return screen.landscape; });
        toolbar.narrow = Qt.binding(function() { return screen.width < 700; });
        toolbar.searchChanged.connect(state.setMyListQuery);
        toolbar.sortChanged.connect(state.setMyListSortMode);
    }
}
