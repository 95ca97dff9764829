pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The Серии tab: the episode list with its header, the player card and the
// voice-over panel, placed by the layout the state chooses. The pieces are
// made once and only moved, so a layout change keeps them.
Item {
    id: tab
    objectName: "animeWatchTab"
    // The episodes tab's key; a new key is a new watch tab.
    property string key
    property var anime: null
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool autoStartRequested: false
    property string autoStartRequestId
    property bool autoStartInternal: false
    property bool offlineMode: false
    property bool liteMode: false
    property bool isActiveTab: false
    readonly property AnimeWatchTabState tabState: watchState
    readonly property color accent: "#4A90FF"

    readonly property string layoutName: watchState.layout
    readonly property bool hasList: watchState.episodeCount > 0
    readonly property bool voiceChosen: watchState.isVoicePlayerChosen
    readonly property bool tight: watchState.compactPhonePortrait
    readonly property real gap: tab.tight ? 8 : 12
    readonly property bool sideBySide: tab.layoutName === "wide" || tab.layoutName === "phoneLandscape"
    readonly property bool episodeOpen: (watchState.episodeSelected && watchState.currentEpisodeIndex >= 0)
                                        || watchState.playerController !== null
    readonly property bool showsCard: tab.sideBySide || (tab.episodeOpen && !tab.voiceChosen)
    // Side by side, the player's place waits for an episode.
    readonly property bool showsEmptySelection: tab.sideBySide && !tab.episodeOpen

    function _scrollToEpisode(index, force, retried) {
        const position = watchState.visiblePositionOf(index);
        if (position < 0)
            return;
        const list = listPanel.list;
        if (!list || list.height <= 0) {
            // Not built yet: once more after the next frame.
            if (!retried)
                watchState.callAfterNextFrame(() => tab._scrollToEpisode(index, force, true));
            return;
        }
        if (!force && listPanel.isEpisodeRowVisible(position))
            return;
        listPanel.scrollToPosition(position);
    }
    function _scrollEpisodeListToTop() {
        listPanel.scrollToTop();
    }

    EpisodeListSheet {
        id: episodeSheet
        tabState: watchState
        accent: tab.accent
    }

    Component.onCompleted: {
        watchState.start();
        watchState.updateLayout(tab.width, tab.height);
    }
    onWidthChanged: watchState.updateLayout(tab.width, tab.height)
    onHeightChanged: watchState.updateLayout(tab.width, tab.height)

    // A title without an episode list.
    Text {
        objectName: "watch-no-episodes"
        visible: !tab.hasList && !watchState.hasVoicePlayerLink
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tab.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Список серий пока недоступен")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 16
    }

    WatchVoiceOverSlot {
        id: voicePanel
        visible: (!tab.hasList && watchState.hasVoicePlayerLink) || (tab.hasList && tab.voiceChosen)
        tabState: watchState
        titleText: tab.hasList ? watchState.animeTitle : watchState.kodikUrl
        episodeCount: watchState.episodeCount
        compact: tab.hasList ? tab.tight : watchState.screenHeight < 620
        x: tab.hasList && tab.sideBySide ? listColumn.x : body.x
        y: tab.hasList && !tab.sideBySide && tab.showsCard ? body.y + card.height + tab.gap : body.y
        width: tab.hasList && tab.sideBySide ? listColumn.width : body.width
        height: body.y + body.height - y
    }

    Item {
        id: body
        visible: tab.hasList
        anchors.fill: parent
        anchors.margins: tab.tight ? 8 : 12

        WatchPlayerCard {
            id: card
            visible: tab.showsCard && !tab.showsEmptySelection
            tabState: watchState
            accent: tab.accent
            x: 0
            y: 0
            width: tab.sideBySide ? Math.round(body.width * PlayerPanelRules.playerPaneFraction(
                                                   tab.layoutName === "wide", tab.Window.width, tab.Window.height))
                                  : body.width
            height: tab.sideBySide ? Math.min(Math.round(card.width * 9 / 16), body.height)
                                   : (tab.layoutName === "compact" ? 160 : 220)
        }

        WatchEmptySelection {
            visible: tab.showsEmptySelection
            forceHorizontal: tab.layoutName === "phoneLandscape"
            x: card.x
            y: card.y
            width: card.width
            // Two panes: it fills the player's column.
            height: tab.layoutName === "wide" ? body.height : card.height
        }

        Item {
            id: listColumn
            visible: !tab.voiceChosen
            x: tab.sideBySide ? card.width + tab.gap : 0
            y: !tab.sideBySide && tab.showsCard ? card.height + tab.gap : 0
            width: body.width - x
            height: body.height - y

            EpisodesHeader {
                id: header
                tabState: watchState
                compact: tab.tight || tab.layoutName === "compact"
                accent: tab.accent
                width: listColumn.width
            }
            EpisodeListPanel {
                id: listPanel
                tabState: watchState
                accent: tab.accent
                y: header.height + (tab.tight ? 6 : 10)
                width: listColumn.width
                height: listColumn.height - y
                onScrollToTopTapped: tab._scrollEpisodeListToTop()
            }
        }
    }

    WatchFullscreenPage {
        id: fullscreenPage
        tabState: watchState
        accent: tab.accent
    }
    // The report and notice dialogs are made when first asked for: a tab
    // that never shows them (most do not) tears down without them.
    property EpisodeReportDialog reportDialog: null
    property CharacterNoticeDialog noticeDialog: null
    Component {
        id: reportDialogComponent
        EpisodeReportDialog {
            tabState: watchState
            accent: tab.accent
        }
    }
    Component {
        id: noticeDialogComponent
        CharacterNoticeDialog {
            tabState: watchState
            accent: tab.accent
        }
    }

    // Declared last, so it is destroyed last: the views above still read it
    // while they are torn down.
    AnimeWatchTabState {
        id: watchState
        objectName: "animeWatchTabState"
        view: tab
        anime: tab.anime
        initialEpisodeIndex: tab.initialEpisodeIndex
        startPositionSeconds: tab.startPositionSeconds
        autoStartRequested: tab.autoStartRequested
        autoStartRequestId: tab.autoStartRequestId
        autoStartInternal: tab.autoStartInternal
        offlineMode: tab.offlineMode
        liteMode: tab.liteMode
        isActiveTab: tab.isActiveTab
        onScrollToEpisodeRequested: (index, force) => tab._scrollToEpisode(index, force, false)
        onEpisodeListSheetRequested: initialIndex => episodeSheet.openAt(initialIndex)
        onPlayerSettingsRequested: settingsTab => settingsSheet.openOn(settingsTab)
        onFullscreenPageRequested: fullscreenPage.show()
        onFullscreenPageCloseRequested: fullscreenPage.closeOnce()
        onEpisodeReportRequested: (reason, index) => {
            if (!tab.reportDialog) tab.reportDialog = reportDialogComponent.createObject(tab) as EpisodeReportDialog
            tab.reportDialog.openWith(reason, index)
        }
        onCharacterNoticeRequested: notice => {
            if (!tab.noticeDialog) tab.noticeDialog = noticeDialogComponent.createObject(tab) as CharacterNoticeDialog
            tab.noticeDialog.openWith(notice)
        }
    }


    PlayerSettingsSheet {
        id: settingsSheet
        tabState: watchState
        accent: tab.accent
    }
}
