pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui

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
    readonly property alias pageState: state

    signal closeRequested()

    readonly property var layout: state.titleLayout(page.width, page.height, page.FormFactor.isPhone,
                                                    page.FormFactor.isTablet, page.FormFactor.isTv)
    readonly property bool phoneLandscape: page.layout.phoneLandscape
    readonly property bool compact: page.layout.compact
    readonly property bool phonePortrait: page.FormFactor.isPhone && !page.phoneLandscape
    readonly property bool overStats: state.selectedTab === state.statsTabIndex && state.statsTabIndex >= 0
    readonly property bool darkBar: page.overStats && AppThemeController.darkMode
    readonly property color barForeground: page.darkBar ? "#ffffff" : AppColors.surfaceForeground
    readonly property var tabKeys: {
        const keys = [];
        if (state.infoTabShown)
            keys.push("anime-details-tab-info");
        keys.push("anime-details-tab-episodes");
        if (state.roomsTabIndex >= 0)
            keys.push("anime-details-tab-rooms");
        if (state.statsTabIndex >= 0)
            keys.push("anime-details-tab-stats");
        return keys;
    }

    color: AppColors.pageBackground
    focus: true
    Keys.onEscapePressed: page.closeRequested()

    AnimeDetailsPageState {
        id: state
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
    Component.onCompleted: state.start()

    Rectangle {
        id: topBar
        objectName: "anime-details-top-bar"
        width: parent.width
        height: state.topBarHeight(page.phoneLandscape)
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
                background: Item {}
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
            title: state.currentTitle
            color: page.barForeground
            onCopyRequested: state.copyTitle()
        }

        Row {
            id: actions
            objectName: "anime-details-actions"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: state.showActions

            DownloadsIndicatorButton {
                iconColor: page.barForeground
                anchors.verticalCenter: parent.verticalCenter
            }
            MyListStatusButton {
                objectName: "anime-details-list-status"
                visible: page.phoneLandscape
                statusLabel: state.listStatusLabel
                statusCode: state.listStatus
                busy: state.listStatusBusy
                anchors.verticalCenter: parent.verticalCenter
            }
            TitleCommentsButton {
                objectName: "anime-details-comments"
                visible: page.phoneLandscape
                tooltipText: state.commentsLabel
                anchors.verticalCenter: parent.verticalCenter
            }
            TitleRatingChip {
                visible: !page.phonePortrait
                ratingText: state.ratingText
                loading: state.ratingLoading
                dense: page.phoneLandscape
                anchors.verticalCenter: parent.verticalCenter
            }
            ReleaseSubscriptionButton {
                visible: state.showReleaseButton
                dense: page.phoneLandscape
                tooltipText: qsTr("Подписаться на новые серии")
                anchors.verticalCenter: parent.verticalCenter
            }
            AbstractButton {
                objectName: "anime-details-admin-menu"
                visible: state.showAdminMenu
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                background: Item {}
                contentItem: AppIcon {
                    name: "more_vert"
                    size: 22
                    color: page.barForeground
                }
            }
        }
    }

    TitlePageTabBar {
        id: tabBar
        anchors.top: topBar.bottom
        width: parent.width
        height: visible ? state.tabBarHeight(page.compact, page.phoneLandscape) : 0
        visible: state.tabCount >= 2
        labels: state.tabLabels
        keys: page.tabKeys
        lightStyle: page.darkBar
        labelSize: page.compact ? 13 : (page.phoneLandscape ? 13.5 : 14)
        currentIndex: state.selectedTab
        onCurrentIndexChanged: state.selectedTab = tabBar.currentIndex
    }

    SwipeView {
        id: pages
        objectName: "anime-details-pages"
        anchors.top: tabBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        currentIndex: state.selectedTab
        onCurrentIndexChanged: state.selectedTab = pages.currentIndex

        Repeater {
            model: page.tabKeys
            delegate: Loader {
                id: pageLoader
                required property string modelData
                sourceComponent: pageLoader.modelData === "anime-details-tab-info" ? infoPage
                               : pageLoader.modelData === "anime-details-tab-episodes" ? episodesPage
                               : pageLoader.modelData === "anime-details-tab-rooms" ? roomsPage
                               : statsPage
            }
        }
    }

    Component {
        id: infoPage
        AnimeInfoTab {
            title: state.currentTitle
            posterUrl: state.posterUrl
            description: state.description
            wide: page.layout.wide
            onGoToEpisodes: state.showEpisodesTab()
        }
    }
    Component {
        id: episodesPage
        TitleEpisodesTab {
            key: state.episodesTabKey
            anime: state.watchTabAnime
            episodes: state.watchTabEpisodes
            initialEpisodeIndex: page.initialEpisodeIndex
            startPositionSeconds: page.startPositionSeconds
            playAtOnce: state.playAtOnce
            legacyDetailsKey: state.legacyDetailsKey
            playDownloaded: page.playDownloaded
            fromTitleCache: page.fromTitleCache
            offlineMode: page.offlineMode
            active: state.selectedTab === state.episodesTabIndex
            hydrating: state.hydrating
        }
    }
    Component {
        id: roomsPage
        TitleWatchRoomsTab {
            anime: state.currentAnime
        }
    }
    Component {
        id: statsPage
        AnimeStatsScreen {
            anime: state.currentAnime
            animeId: state.titleId
            viewCount: state.viewCount
            commentCount: state.commentCount
            accentColor: "#4A90FF"
        }
    }
}
