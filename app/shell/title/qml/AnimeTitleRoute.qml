pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// How every opener shows a title: the TV page on TV, else the title page,
// on the desktop as a centred column at most 1680 wide. Back or Escape
// closes it.
Rectangle {
    id: route
    objectName: "animeTitleRoute"

    property var anime: null
    property int initialTab: 0
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool startWatching: false
    property bool playDownloaded: false
    property bool fromTitleCache: false
    property bool offlineMode: false
    // The watch order opens the phone, tablet and desktop page on TV too.
    property bool detailsPageOnly: false
    // Set by a screen that shows the route inside itself: closes that screen.
    property var closeAction: null
    readonly property bool tv: route.FormFactor.isTv && !route.detailsPageOnly
    readonly property bool desktop: route.FormFactor.isDesktop

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    focus: true
    Keys.onEscapePressed: route.close()

    function close() {
        const closeOther = route.closeAction;
        if (closeOther) {
            closeOther();
            return;
        }
        const stack = route.StackView.view;
        if (stack && stack.currentItem === route)
            stack.pop();
    }

    CenteredMaxWidthBox {
        id: column
        anchors.fill: parent
        maxWidth: route.desktop && !route.tv ? 1680 : 1e9

        // Repeaters rather than Loaders: Qt 6.4's Loader cannot make bound components.
        Repeater {
            model: route.tv ? 0 : 1
            delegate: AnimeDetailsPage {
                width: column.columnItem.width
                height: column.columnItem.height
                focus: true
                anime: route.anime
                initialTab: route.initialTab
                initialEpisodeIndex: route.initialEpisodeIndex
                startPositionSeconds: route.startPositionSeconds
                startWatching: route.startWatching
                playDownloaded: route.playDownloaded
                fromTitleCache: route.fromTitleCache
                offlineMode: route.offlineMode
                routeCurrent: route.StackView.view === null || route.StackView.status === StackView.Active
                onCloseRequested: route.close()
            }
        }
        Repeater {
            model: route.tv ? 1 : 0
            delegate: TvAnimeDetailsPage {
                width: column.columnItem.width
                height: column.columnItem.height
                anime: route.anime
                initialTab: route.initialTab
                initialEpisodeIndex: route.initialEpisodeIndex
                startPositionSeconds: route.startPositionSeconds
                startWatching: route.startWatching
                playDownloaded: route.playDownloaded
                offlineMode: route.offlineMode
                focus: true
                onCloseRequested: route.close()
            }
        }
    }
}
