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
    readonly property bool twoPanes: tab.layoutName === "wide"
    readonly property bool landscapePhone: tab.layoutName === "phoneLandscape"
    readonly property bool compactBox: tab.layoutName === "compact"
    readonly property bool sideBySide: tab.twoPanes || tab.landscapePhone
    // An episode opened and current; a player kept after the choice went
    // back to the internal one waits behind the empty selection.
    readonly property bool episodeOpen: watchState.episodeSelected && watchState.currentEpisodeIndex >= 0
    // Side by side, the player's place waits for an episode.
    readonly property bool showsEmptySelection: tab.sideBySide && !tab.episodeOpen
    // The player stays in the left pane whatever the choice.
    readonly property bool showsCard: tab.sideBySide ? !tab.showsEmptySelection : (tab.episodeOpen && !tab.voiceChosen)
    readonly property var landscapePanes: PlayerPanelRules.landscapePanes(tab.Window.width, tab.Window.height)
    readonly property var wideShares: PlayerPanelRules.twoPanes(tab.Window.width, tab.Window.height)
    readonly property real leftWidth: tab.sideBySide ? Math.round(body.width * PlayerPanelRules.playerPaneFraction(
                                                                      tab.twoPanes, tab.Window.width, tab.Window.height))
                                                     : body.width
    readonly property real rightX: tab.sideBySide ? tab.leftWidth + tab.gap : 0
    // Under the left pane's header or selector.
    readonly property real leftTop: tab.landscapePhone ? (!playerHeader.empty ? playerHeader.height + tab.gap : 0)
                                                       : (tab.twoPanes && paneSelector.shown ? paneSelector.height + tab.gap : 0)
    // Portrait and compact: the pieces stack; this is the bottom of the
    // player and the continue area above the list.
    readonly property real stackTop: {
        if (tab.sideBySide)
            return 0;
        let bottom = 0;
        if (card.visible)
            bottom = card.y + card.height + (tab.compactBox ? 6 : tab.gap);
        if (continueArea.visible)
            bottom = Math.max(bottom, continueArea.y + continueArea.height + tab.gap);
        return bottom;
    }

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

    Component.onCompleted: {
        watchState.start();
        watchState.updateLayout(tab.width, tab.height);
    }
    // A superseded tab's view goes at once, its objects only with the
    // deferred deletes: the state lets go now, while the view still reads.
    Component.onDestruction: watchState.dispose()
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
        compact: !tab.hasList ? watchState.screenHeight < 620
                              : (tab.twoPanes ? tab.wideShares.compact : tab.tight)
        x: body.x + (tab.hasList ? listColumn.x : 0)
        y: body.y + (tab.hasList ? listColumn.y : 0)
        width: tab.hasList ? listColumn.width : body.width
        height: body.y + body.height - y
    }

    Item {
        id: body
        visible: tab.hasList
        anchors.fill: parent
        anchors.margins: tab.tight ? 8 : 12

        // Landscape phone: the start card and the "Плеер" card over the player.
        WatchPlayerHeader {
            id: playerHeader
            visible: tab.landscapePhone && !playerHeader.empty
            tabState: watchState
            narrow: tab.landscapePanes.narrow
            accent: tab.accent
            width: tab.leftWidth
            height: playerHeader.implicitHeight
        }
        // Two panes: the selector card over the player.
        WatchPlayerBlock {
            id: paneSelector
            objectName: "watch-pane-player-block"
            visible: tab.twoPanes && paneSelector.shown
            tabState: watchState
            compact: tab.wideShares.compact
            accent: tab.accent
            width: tab.leftWidth
            height: paneSelector.implicitHeight
        }
        // Portrait and compact: the continue card and the selector.
        WatchContinueArea {
            id: continueArea
            visible: !tab.sideBySide && continueArea.form !== "none"
            tabState: watchState
            accent: tab.accent
            y: tab.compactBox || !tab.showsCard ? 0 : card.height + tab.gap
            width: body.width
            height: continueArea.implicitHeight
        }

        WatchPlayerCard {
            id: card
            visible: tab.showsCard
            tabState: watchState
            accent: tab.accent
            x: 0
            y: tab.sideBySide ? tab.leftTop
                              : (tab.compactBox && !tab.sideBySide && continueArea.form !== "none" ? continueArea.height + tab.gap : 0)
            width: tab.leftWidth
            // Side by side the player fills the rest of its pane.
            height: tab.sideBySide ? Math.max(0, body.height - tab.leftTop)
                                   : (tab.compactBox ? PlayerPanelRules.compactPlayerHeight(tab.height) : 220)
        }

        WatchEmptySelection {
            visible: tab.showsEmptySelection
            forceHorizontal: tab.landscapePhone
            x: 0
            y: tab.leftTop
            width: tab.leftWidth
            height: body.height - tab.leftTop
        }

        // Two panes: the continue card over the list while it is offered.
        WatchContinueCard {
            id: paneContinue
            objectName: "watch-pane-continue-card"
            visible: tab.twoPanes && watchState.continueCardOffered && !tab.voiceChosen
            tabState: watchState
            compact: tab.wideShares.compact
            accent: tab.accent
            x: tab.rightX
            width: body.width - tab.rightX
            height: paneContinue.implicitHeight
        }

        Item {
            id: listColumn
            visible: !tab.voiceChosen
            x: tab.rightX
            y: tab.twoPanes ? (watchState.continueCardOffered && !tab.voiceChosen ? paneContinue.height + tab.gap : 0) : tab.stackTop
            width: body.width - x
            height: body.height - y

            EpisodesHeader {
                id: header
                tabState: watchState
                compact: tab.tight || tab.compactBox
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
                onScrollNotification: (kind, active, tabScrolling) => {
                    if (tab.compactBox)
                        watchState._onListScrollNotification(kind, active, tabScrolling);
                }
            }
        }
    }

    WatchFullscreenPage {
        id: fullscreenPage
        tabState: watchState
        accent: tab.accent
    }
    // The sheets and dialogs are made when first asked for: a tab that never
    // shows them (most do not) tears down without them, and the player's
    // settings alone were a third of what the tab made.
    property EpisodeListSheet episodeSheet: null
    property PlayerSettingsSheet settingsSheet: null
    property EpisodeReportDialog reportDialog: null
    property CharacterNoticeDialog noticeDialog: null
    Component {
        id: episodeSheetComponent
        EpisodeListSheet {
            tabState: watchState
            accent: tab.accent
        }
    }
    Component {
        id: settingsSheetComponent
        PlayerSettingsSheet {
            tabState: watchState
            accent: tab.accent
        }
    }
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
        onEpisodeListSheetRequested: initialIndex => {
            if (!tab.episodeSheet) tab.episodeSheet = episodeSheetComponent.createObject(tab) as EpisodeListSheet
            tab.episodeSheet.openAt(initialIndex)
        }
        onPlayerSettingsRequested: settingsTab => {
            if (!tab.settingsSheet) tab.settingsSheet = settingsSheetComponent.createObject(tab) as PlayerSettingsSheet
            tab.settingsSheet.openOn(settingsTab)
        }
        onFullscreenPageRequested: (forcedLandscape, compactOnOpen, resumeOnOpen) => fullscreenPage.show(compactOnOpen, resumeOnOpen)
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

}
