pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Player
import Quorvinel.Tv.Player

// The TV built-in player: the top bar and the player area beside the
// episode panel (the "Серии" header, the number field and the rail), or the
// player area alone in full screen. Every control is a focusable card; the
// remote's keys that no card takes go to the screen's key handler.
FocusScope {
    id: screen
    objectName: "tvBuiltInPlayerScreen"
    focus: true

    // What the screen is given.
    property var anime
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool offlineMode: false
    readonly property TvBuiltInPlayerScreenState screenState: playerState
    readonly property TvPlayerRemote remote: remoteKeys
    // The back card or key leaves the screen.
    signal leaveRequested()

    readonly property bool compact: TvPlayerLayout.compactLayout(screen.width, screen.height)
    readonly property real railWidth: TvPlayerLayout.railWidth(screen.width, screen.height)
    readonly property bool fullscreen: playerState.fullscreen
    readonly property real sideMargin: screen.fullscreen ? 0 : (screen.compact ? 10 : 18)
    readonly property real topMargin: screen.fullscreen ? 0 : (screen.compact ? 8 : 12)
    readonly property real railItemGap: screen.compact ? 8 : 12

    TvBuiltInPlayerScreenState {
        id: playerState
        view: screen
    }
    TvPlayerRemote {
        id: remoteKeys
        state: playerState
        backCard: backCard
        searchField: searchField
        rail: rail
        onLeaveRequested: screen.leave()
    }

    // The quality dialog lies in the window's overlay: a page pushed over
    // this one (the next episode's ad break) hides the screen, and the
    // dialog goes with it rather than stay above that page without its keys.
    onVisibleChanged: if (!screen.visible) qualityDialog.close()

    function leave() {
        screen.leaveRequested()
        if (screen.StackView.view) screen.StackView.view.pop()
    }

    Component.onCompleted: {
        playerState.anime = screen.anime;
        playerState.initialEpisodeIndex = screen.initialEpisodeIndex;
        playerState.startPositionSeconds = screen.startPositionSeconds;
        playerState.offlineMode = screen.offlineMode;
        playerState.initialize();
        screen.forceActiveFocus();
    }
    Component.onDestruction: playerState.dispose()

    Keys.onPressed: (event) => { event.accepted = remoteKeys.handleKey(event.key, event.isAutoRepeat) }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The top bar: back, the title and the current episode.
    Row {
        id: topBar
        objectName: "tvPlayerTopBar"
        visible: !screen.fullscreen
        x: screen.sideMargin
        y: screen.topMargin
        width: playerArea.width
        spacing: 14
        FocusableTapCard {
            id: backCard
            objectName: "tvPlayerBack"
            width: backRow.implicitWidth + 28
            height: screen.compact ? 40 : 48
            tapAction: () => screen.leave()
            focusedAction: () => playerState._showControls()
            Rectangle {
                width: backCard.width
                height: backCard.height
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.08)
            }
            Row {
                id: backRow
                x: 14
                y: (backCard.height - height) / 2
                spacing: 6
                AppIcon { name: "arrow_back"; size: 20; color: "white" }
                Text { text: qsTr("Назад"); color: "white"; font.weight: Font.Bold; font.pixelSize: 16 }
            }
        }
        Column {
            width: topBar.width - backCard.width - topBar.spacing
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "tvPlayerTitle"
                width: parent.width
                text: playerState.animeTitle
                color: "white"
                font.pixelSize: screen.compact ? 18 : 24
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "tvPlayerEpisodeSubtitle"
                width: parent.width
                text: playerState.subtitle
                color: "#cccccc"
                font.pixelSize: screen.compact ? 14 : 17
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    // The player area.
    Rectangle {
        id: playerArea
        objectName: "tvPlayerArea"
        x: screen.sideMargin
        y: screen.fullscreen ? 0 : topBar.y + topBar.height + (screen.compact ? 8 : 12)
        width: screen.fullscreen ? screen.width
               : screen.width - 2 * screen.sideMargin - screen.railWidth - (screen.compact ? 10 : 18)
        height: screen.fullscreen ? screen.height : screen.height - y - screen.sideMargin
        color: "black"
        radius: screen.fullscreen ? 0 : (screen.compact ? 18 : 30)
        readonly property bool ready: !playerState.loading && playerState.errorText.length === 0
                                      && playerState.controllerReady

        TapHandler {
            property string sharesPressBecause: "showing the controls again on a click of one of them only keeps them up"
            enabled: playerArea.ready
            onTapped: playerState._showControls()
        }
        HoverHandler {
            id: pointer
            // Where the pointer last was: hover events that come because the
            // area moved under a resting pointer are no movement.
            property point lastScenePosition: Qt.point(-1, -1)
            cursorShape: playerState.controlsVisible ? Qt.ArrowCursor : Qt.BlankCursor
            onPointChanged: {
                const at = pointer.point.scenePosition
                const last = pointer.lastScenePosition
                if (!pointer.hovered || (at.x === last.x && at.y === last.y)) return
                pointer.lastScenePosition = at
                playerState._showControls()
            }
        }

        // What the area holds is cut to its round corners (`clip` alone cuts
        // square), and the frame is drawn over it: the views that fill the
        // area would cover both.
        RoundedClip {
            objectName: "tvPlayerAreaClip"
            anchors.fill: parent
            radius: playerArea.radius

            AppBusyIndicator {
                objectName: "tvPlayerLoading"
                anchors.centerIn: parent
                color: "white"
                running: playerState.loading
                visible: running
            }
            TvPlayerErrorView {
                objectName: "tvPlayerErrorView"
                anchors.fill: parent
                // Round of themselves too: the software renderer cuts no corners.
                radius: playerArea.radius
                visible: !playerState.loading && playerState.errorText.length > 0
                message: playerState.errorText
                retryAction: () => playerState.retry()
            }
            TvPlayerLoadingView {
                objectName: "tvPlayerLoadingView"
                anchors.fill: parent
                radius: playerArea.radius
                visible: !playerState.loading && playerState.errorText.length === 0 && !playerState.controllerReady
                posterUrl: playerState.posterUrl
                title: playerState.animeTitle
            }
            LibmpvVideoView {
                objectName: "tvPlayerVideo"
                anchors.fill: parent
                visible: playerArea.ready
                controller: playerState.controller
            }

            SoftShadow {
                visible: seekBadge.visible
                x: seekBadge.x
                y: seekBadge.y
                width: seekBadge.width
                height: seekBadge.height
                cornerRadius: seekBadge.radius
                blurRadius: 18
                shadowOpacity: 0.35
                offsetY: 6
            }
            Rectangle {
                id: seekBadge
                objectName: "tvPlayerSeekBadge"
                visible: playerState.seekBadgeText.length > 0 && !playerState.countdownActive
                anchors.verticalCenter: parent.verticalCenter
                x: playerState.seekBadgeForward ? parent.width - width - 58 : 58
                width: badgeText.implicitWidth + 40
                height: badgeText.implicitHeight + 20
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.66)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.14)
                Text {
                    id: badgeText
                    objectName: "tvPlayerSeekBadgeText"
                    anchors.centerIn: parent
                    text: qsTr("{value} сек").replace("{value}", playerState.seekBadgeText)
                    color: "white"
                    font.pixelSize: 30
                    font.weight: Font.ExtraBold
                }
            }

            TvPlayerCountdownPanel {
                objectName: "tvPlayerCountdown"
                anchors.fill: parent
                visible: playerState.countdownActive
                onVisibleChanged: if (!visible && activeFocus) focus = false
                playerState: playerState
                screenWidth: screen.width
                screenHeight: screen.height
            }

            TvPlayerControlBar {
                id: controlBar
                objectName: "tvPlayerControlBar"
                visible: playerState.controlsVisible && !playerState.countdownActive
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                anchors.margins: screen.compact ? 8 : 18
                height: implicitHeight
                remote: remoteKeys
                playing: playerState.playing
                hasPrevious: playerState.currentIndex > 0
                hasNext: playerState.currentIndex < playerState.episodeCount - 1
                positionMs: playerState.positionMs
                durationMs: playerState.durationMs
                fullscreen: screen.fullscreen
                qualityLabel: playerState.qualityButtonLabel
                qualityEnabled: playerState.qualityCount > 1
                onPreviousPressed: playerState.playPreviousEpisode()
                onBack10Pressed: playerState.seekBy(-10)
                onPlayPausePressed: playerState.togglePlayPause()
                onForward10Pressed: playerState.seekBy(10)
                onNextPressed: playerState.playNextEpisode()
                onQualityPressed: qualityDialog.open()
                onFullscreenPressed: remoteKeys._toggleFullscreen()
                onButtonFocused: playerState._showControls()
                // Hidden controls keep no focus: the next key reaches the screen.
                onVisibleChanged: if (!controlBar.visible) remoteKeys.releaseControlFocus()
            }
        }
        Rectangle {
            objectName: "tvPlayerAreaFrame"
            anchors.fill: parent
            visible: !screen.fullscreen
            radius: playerArea.radius
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.10)
        }
    }

    // The episode panel.
    Column {
        id: episodePanel
        objectName: "tvPlayerEpisodePanel"
        visible: !screen.fullscreen
        x: screen.width - screen.sideMargin - width
        y: screen.topMargin
        width: screen.railWidth
        height: screen.height - screen.topMargin - screen.sideMargin
        spacing: 10
        Text {
            id: railHeader
            text: qsTr("Серии")
            color: "white"
            font.pixelSize: screen.compact ? 18 : 22
            font.weight: Font.Black
            maximumLineCount: 1
        }
        Rectangle {
            id: searchRow
            objectName: "tvPlayerSearchRow"
            readonly property bool missing: playerState.searchText.length > 0 && playerState.searchResultIndex < 0
            readonly property color tint: searchRow.missing ? "#ff5a5a"
                                          : searchField.activeFocus ? AppColors.primary : Qt.rgba(1, 1, 1, 0.2)
            width: episodePanel.width
            height: screen.compact ? 40 : 48
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: searchField.activeFocus || searchRow.missing ? 2 : 1
            border.color: searchRow.tint
            AppIcon {
                id: searchIcon
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: searchRow.missing ? "#ff5a5a" : "white"
            }
            TextField {
                id: searchField
                objectName: "tvPlayerEpisodeSearch"
                anchors { left: searchIcon.right; right: clearButton.left; verticalCenter: parent.verticalCenter }
                anchors.leftMargin: 6
                background: null
                color: "white"
                font.pixelSize: screen.compact ? 15 : 18
                placeholderText: qsTr("№ серии")
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                maximumLength: 5
                text: playerState.searchText
                onTextEdited: playerState._onSearchChanged(searchField.text)
                onActiveFocusChanged: remoteKeys._onSearchFocusChanged(searchField.activeFocus)
                onAccepted: remoteKeys._submitSearch()
                // Arrows, back and the activate keys (Space and the media play
                // keys too, which the field would swallow) belong to the screen.
                Keys.priority: Keys.BeforeItem
                Keys.onPressed: (event) => {
                    const key = event.key
                    if (key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up || key === Qt.Key_Down
                            || key === Qt.Key_Escape || key === Qt.Key_Back || key === Qt.Key_Return
                            || key === Qt.Key_Enter || key === Qt.Key_Select || key === Qt.Key_Space
                            || key === Qt.Key_MediaPlay || key === Qt.Key_MediaTogglePlayPause) {
                        event.accepted = remoteKeys.handleKey(key, event.isAutoRepeat)
                    }
                }
                TapHandler {
                    onTapped: {
                        playerState._showControls()
                        searchField.forceActiveFocus()
                    }
                }
            }
            AppIcon {
                id: clearButton
                objectName: "tvPlayerSearchClear"
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                visible: playerState.searchText.length > 0
                width: visible ? 20 : 0
                name: playerState.searchResultIndex >= 0 ? "check" : "close"
                size: 20
                color: searchRow.missing ? "#ff5a5a" : "white"
                TapHandler { onTapped: playerState._clearSearch() }
            }
        }
        ListView {
            id: rail
            objectName: "tvPlayerEpisodeRail"
            width: episodePanel.width
            height: episodePanel.height - railHeader.height - searchRow.height - 2 * episodePanel.spacing
            clip: true
            keyNavigationEnabled: false
            spacing: screen.railItemGap
            model: playerState.episodeCount
            ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AlwaysOn }
            // An item of 52 or 74 with the gap: what a jump counts on before any is laid out.
            readonly property real itemExtent: screen.compact ? 60 : 86
            function clampedOffset(y) {
                return Math.max(rail.originY, Math.min(y, rail.originY + Math.max(0, rail.contentHeight - rail.height)))
            }
            // Toward an item not laid out yet: its estimated place, 6 % below the top.
            function jumpToOffset(offset) {
                railScroll.stop()
                rail.contentY = rail.clampedOffset(rail.originY + offset - 0.06 * rail.height)
            }
            // A laid-out item glides into view with 6 % of the free height above it.
            function revealIndex(index) {
                const item = rail.itemAtIndex(index)
                if (!item) return
                railScroll.stop()
                railScroll.from = rail.contentY
                railScroll.to = rail.clampedOffset(item.y - 0.06 * (rail.height - item.height))
                if (Math.abs(railScroll.to - rail.contentY) >= 0.5) railScroll.start()
            }
            NumberAnimation {
                id: railScroll
                objectName: "tvPlayerRailScroll"
                target: rail
                property: "contentY"
                duration: 180
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
            }
            delegate: TvPlayerEpisodeCard {
                id: card
                required property int index
                objectName: "tvPlayerEpisode" + card.index
                railIndex: card.index
                width: rail.width - 12
                compact: screen.compact
                numberLabel: playerState.episodeNumberLabels[card.index] ?? ""
                title: playerState.episodeTitles[card.index] ?? ""
                current: card.index === playerState.currentIndex
                found: playerState.searchText.length > 0 && card.index === playerState.searchResultIndex
                tapAction: () => playerState.playEpisode(card.index)
                focusedAction: () => {
                    playerState.setFocusedIndex(card.index)
                    remoteKeys._scrollRailTo(card.index)
                    playerState._showControls()
                }
                Component.onCompleted: remoteKeys.setEpisodeCard(card.index, card)
                Component.onDestruction: remoteKeys.dropEpisodeCard(card.index, card)
            }
        }
    }

    Popup {
        id: qualityDialog
        objectName: "tvPlayerQualityDialog"
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 20
        width: 360
        background: Rectangle { radius: 24; color: "#16171b"; border.color: Qt.rgba(1, 1, 1, 0.12) }
        Column {
            id: qualityOptions
            spacing: 10
            // The remote's arrows move between the options, as everywhere
            // else on the platform; the dialog's keys never reach the screen.
            Keys.onPressed: (event) => {
                const key = event.key
                if (key !== Qt.Key_Up && key !== Qt.Key_Down && key !== Qt.Key_Left && key !== Qt.Key_Right) return
                const next = DirectionalFocus.next(qualityOptions, key)
                event.accepted = next !== null
                if (next) next.forceActiveFocus(Qt.OtherFocusReason)
            }
            Text {
                text: qsTr("Качество")
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                bottomPadding: 6
            }
            Repeater {
                model: playerState.qualityLabels
                delegate: FocusableTapCard {
                    id: option
                    required property int index
                    required property string modelData
                    objectName: "tvPlayerQualityOption" + option.index
                    width: 320
                    height: 48
                    focusScale: 1.03
                    // By address: variants without a height share the label "Поток".
                    autofocus: option.index === playerState.selectedQualityIndex
                    tapAction: () => {
                        qualityDialog.close()
                        playerState.chooseQuality(option.index)
                    }
                    Text {
                        x: 16
                        height: option.height
                        verticalAlignment: Text.AlignVCenter
                        text: qsTr(option.modelData)
                        color: "white"
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
