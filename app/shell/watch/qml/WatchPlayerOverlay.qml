pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The controls over the internal player: the top bar (episode list,
// previous and next, fit, the settings chip with its quality badge) and
// the control bar (times, seek bar, play, volume, speed, compact and
// full-screen buttons). Shown while the tab's controls are visible; every
// touch re-arms their auto-hide.
FocusScope {
    id: overlay
    objectName: "watch-player-overlay"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    property bool fullscreenPage: false
    // The host's own condition (a picture to control).
    property bool active: true
    // The compact player window: the caption's place moves the window.
    property bool compactWindow: false
    // The state goes first when the tab is torn down.
    readonly property bool shown: overlay.tabState !== null && overlay.tabState.controlsVisible
    // The caption shows on the page and on a TV; there, in a landscape
    // window, previous and next move from the top bar to the bottom bar.
    readonly property bool showsCaption: overlay.fullscreenPage || FormFactor.isTv
    readonly property bool bottomNavigation: overlay.showsCaption && overlay.Window.width > overlay.Window.height
    readonly property int revision: overlay.tabState ? overlay.tabState.playerViewRevision : -1

    // Where the keys go back when the controls hide under them.
    property Item keysHome: null

    signal fullscreenButtonPressed()

    visible: overlay.active && overlay.shown && player.isInitialized
    // Tab walks the controls, which stay up while they have the keys; once
    // they hide, the keys go back to the player.
    onActiveFocusChanged: {
        if (overlay.tabState)
            overlay.tabState._setControlsHaveKeys(overlay.activeFocus);
    }
    onVisibleChanged: {
        if (!overlay.visible && overlay.activeFocus && overlay.keysHome)
            overlay.keysHome.forceActiveFocus();
    }

    // Tab reaches a control of the overlay, Enter or Space presses it, and
    // each move of the keys keeps the controls up.
    function keyPressed(event, action) {
        // Shift+Tab from the first control steps back onto the player
        // itself: the focus chain walking back from a control passes over
        // the scope it lies in.
        const back = event.key === Qt.Key_Backtab || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier));
        if (back && overlay.keysHome && !overlay.inPlayer(overlay.Window.activeFocusItem.nextItemInFocusChain(false))) {
            event.accepted = true;
            // The player is a scope: it would hand the keys straight back to
            // the control its controls last had in focus.
            overlay.focus = false;
            overlay.keysHome.forceActiveFocus(Qt.BacktabFocusReason);
            return;
        }
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            overlay.tabState._scheduleControlsAutoHide();
            action();
        }
    }
    // Whether `item` is one of the player's own controls.
    function inPlayer(item) {
        for (let at = item; at; at = at.parent) {
            if (at === overlay.keysHome)
                return at !== item;
        }
        return false;
    }
    function focusMoved(item) {
        if (item.activeFocus && overlay.tabState)
            overlay.tabState._scheduleControlsAutoHide();
    }

    PlayerValueWatcher {
        id: player
        controller: overlay.tabState ? overlay.tabState.playerController : null
    }

    // Sized by `shows`, not by being visible: the overlay hides with the
    // controls, and sizes read from visibility laid the bars out again at
    // every showing.
    component OverlayButton: Item {
        id: button
        property string iconName
        property bool shows: true
        signal activated()
        visible: button.shows
        width: button.shows ? 36 : 0
        height: 36
        activeFocusOnTab: true
        Keys.onPressed: event => overlay.keyPressed(event, () => button.activated())
        onActiveFocusChanged: overlay.focusMoved(button)
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: hover.hovered ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
            FocusRing { shown: button.activeFocus; border.color: "white" }
        }
        AppIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: 20
            color: "white"
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            // Its own press: the picture's tap layer under the controls stays out.
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: {
                overlay.tabState._scheduleControlsAutoHide();
                button.activated();
            }
        }
    }

    // The top bar's shade from 60 % black, the bottom bar's from 80 %.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.6) }
            GradientStop { position: 0.3; color: Qt.rgba(0, 0, 0, 0.0) }
            GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.0) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.8) }
        }
    }

    // The top bar: previous, the episode list, next, the caption (or the
    // compact window's drag area), then the settings chip and the fill toggle.
    Row {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.leftMargin: 8
        anchors.rightMargin: 22
        spacing: 2
        OverlayButton {
            objectName: "watch-overlay-previous-top"
            shows: !overlay.bottomNavigation && overlay.revision >= 0 && overlay.tabState.hasPreviousEpisode
            iconName: "skip_previous"
            onActivated: overlay.tabState._playPreviousEpisode()
        }
        OverlayButton {
            objectName: "watch-playlist-button"
            shows: overlay.revision >= 0 && overlay.tabState.episodeCount > 0
            iconName: "playlist_play"
            onActivated: overlay.tabState._openEpisodeListSheet()
        }
        OverlayButton {
            objectName: "watch-overlay-next-top"
            shows: !overlay.bottomNavigation && overlay.revision >= 0 && overlay.tabState.hasNextEpisode
            iconName: "skip_next"
            onActivated: overlay.tabState._playNextEpisode()
        }
        Item {
            id: captionBox
            width: Math.max(0, topBar.width - x - trailingTop.width)
            height: 38
            Text {
                objectName: "watch-overlay-caption"
                visible: overlay.showsCaption
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                width: parent.width - 12
                text: overlay.revision >= 0 && overlay.showsCaption ? overlay.tabState._playerCaption() : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            HoverHandler {
                enabled: overlay.compactWindow
                cursorShape: Qt.SizeAllCursor
            }
            DragHandler {
                id: captionDrag
                enabled: overlay.compactWindow
                target: null
                onActiveChanged: {
                    const win = captionBox.Window.window;
                    if (win && captionDrag.active)
                        win.startSystemMove();
                }
            }
        }
    }
    Row {
        id: trailingTop
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.rightMargin: 22
        spacing: 2
        // The settings chip: a gear with the quality pill on its corner.
        Item {
            id: qualityChip
            objectName: "watch-overlay-quality-chip"
            width: 46
            height: 38
            activeFocusOnTab: true
            Keys.onPressed: event => overlay.keyPressed(event, () => overlay.tabState._openPlayerSettings(0))
            onActiveFocusChanged: overlay.focusMoved(qualityChip)
            FocusRing { shown: qualityChip.activeFocus; border.color: "white"; radius: 12 }
            AppIcon {
                anchors.centerIn: parent
                name: "settings"
                size: 20
                color: "white"
            }
            QualityBadgePill {
                objectName: "watch-overlay-quality-badge"
                readonly property string badge: overlay.revision >= 0 ? overlay.tabState.qualityBadgeText() : ""
                // Over the gear's top-right corner by 6; a pill grown with
                // the text scale stays inside the overlay's top and right edges.
                x: Math.min(parent.width / 2 + 10 - 6, parent.width + trailingTop.anchors.rightMargin - width)
                y: Math.max(-trailingTop.anchors.topMargin, 19 - 10 - height + 6)
                text: badge
                color: overlay.revision >= 0 ? overlay.tabState.qualityBadgeColor() : "#2ECC71"
            }
            TapHandler {
                // Its own press: the picture's tap layer under the controls stays out.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: {
                    overlay.tabState._scheduleControlsAutoHide();
                    overlay.tabState._openPlayerSettings(0);
                }
            }
        }
        OverlayButton {
            objectName: "watch-overlay-fit"
            shows: overlay.fullscreenPage && overlay.revision >= 0 && !overlay.tabState.isWindowsHlsController
            iconName: overlay.revision >= 0 && overlay.tabState.fillScreen ? "fit_screen" : "crop_free"
            onActivated: overlay.tabState._toggleFillScreen()
        }
    }

    // "Пропустить опенинг" on the full-screen page within an episode's first
    // five minutes, while it is offered, above the control bar.
    Rectangle {
        id: skip
        objectName: "watch-overlay-skip-opening"
        visible: overlay.fullscreenPage && overlay.revision >= 0 && overlay.tabState.skipOpeningOffered
                 && player.durationMs > 300000 && player.positionMs < 300000
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 8
        anchors.bottomMargin: 122
        width: skipText.implicitWidth + 24
        height: 32
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.6)
        border.color: Qt.rgba(1, 1, 1, 0.3)
        activeFocusOnTab: skip.visible
        Keys.onPressed: event => overlay.keyPressed(event, () => overlay.tabState.skipOpening())
        onActiveFocusChanged: overlay.focusMoved(skip)
        FocusRing { shown: skip.activeFocus; border.color: "white" }
        Text {
            id: skipText
            anchors.centerIn: parent
            text: qsTr("Пропустить опенинг")
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        TapHandler {
            // Its own press: the picture's tap layer under the controls stays out.
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: {
                overlay.tabState._scheduleControlsAutoHide();
                overlay.tabState.skipOpening();
            }
        }
    }

    Column {
        id: bar
        objectName: "watch-overlay-control-bar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8

        Item {
            width: bar.width
            height: positionText.implicitHeight
            Text {
                id: positionText
                objectName: "watch-overlay-position"
                x: 4
                text: overlay.revision >= 0 ? overlay.tabState.timeLabel(player.positionMs) : ""
                color: "white"
                font.pixelSize: 12
                font.weight: 600
            }
            Text {
                objectName: "watch-overlay-duration"
                anchors.right: parent.right
                anchors.rightMargin: 4
                text: overlay.revision >= 0 ? overlay.tabState.timeLabel(player.durationMs) : ""
                color: "white"
                font.pixelSize: 12
                font.weight: 600
            }
        }
        EpisodeSeekBar {
            id: seekBar
            objectName: "watch-overlay-seek-bar"
            // The area's hosts wait for the drag's end before making it afresh.
            readonly property bool dragging: seekBar.seekState.dragging
            onDraggingChanged: {
                if (overlay.tabState)
                    overlay.tabState._setSeekDragging(seekBar.dragging);
            }
            Component.onDestruction: {
                if (seekBar.dragging && overlay.tabState)
                    overlay.tabState._setSeekDragging(false);
            }
            width: bar.width
            source: player
            verticalPadding: overlay.compactWindow ? 4 : 8
            activeColor: overlay.accent
            onActivity: overlay.tabState._onUserActivity()
            onSeek: (positionMs) => overlay.tabState._seekToMs(positionMs)
        }
        Row {
            id: buttons
            width: bar.width
            spacing: 0
            OverlayButton {
                objectName: "watch-overlay-play"
                iconName: player.isPlaying ? "pause" : "play_arrow"
                onActivated: overlay.tabState._togglePlayPause()
            }
            // The volume pill (after a gap of 6) where there is room, else a mute button.
            Item { width: volume.shows ? 6 : 0; height: 1 }
            Rectangle {
                id: volume
                objectName: "watch-overlay-volume"
                readonly property real v: Math.max(0, Math.min(1, overlay.revision >= 0 ? overlay.tabState.volume : 0))
                readonly property bool shows: overlay.revision >= 0
                                              && overlay.tabState.showsVolumeSlider(overlay.width - 16, overlay.fullscreenPage)
                visible: volume.shows
                width: volume.shows ? 148 : 0
                height: 34
                radius: 17
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.rgba(1, 1, 1, 0.12)
                AppIcon {
                    id: volumeIcon
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: volume.v <= 0.001 ? "volume_off" : volume.v < 0.45 ? "volume_down" : "volume_up"
                    size: 17
                    color: "white"
                    TapHandler {
                        // Its own press: the picture's tap layer under the controls stays out.
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: {
                            overlay.tabState._scheduleControlsAutoHide();
                            overlay.tabState._toggleMute();
                        }
                    }
                }
                Slider {
                    id: volumeSlider
                    objectName: "watch-overlay-volume-slider"
                    x: volumeIcon.x + volumeIcon.width + 2
                    width: volume.width - x - 8
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0
                    to: 1
                    value: volume.v
                    onMoved: overlay.tabState._setVolume(value)
                    // A thin white track with a small thumb, over any picture.
                    background: Rectangle {
                        x: volumeSlider.leftPadding
                        y: volumeSlider.topPadding + (volumeSlider.availableHeight - height) / 2
                        width: volumeSlider.availableWidth
                        height: 3
                        radius: 1.5
                        color: Qt.rgba(1, 1, 1, 0.3)
                        Rectangle {
                            width: volumeSlider.visualPosition * parent.width
                            height: parent.height
                            radius: 1.5
                            color: "white"
                        }
                    }
                    handle: Rectangle {
                        x: volumeSlider.leftPadding + volumeSlider.visualPosition * (volumeSlider.availableWidth - width)
                        y: volumeSlider.topPadding + (volumeSlider.availableHeight - height) / 2
                        width: 10
                        height: 10
                        radius: 5
                        color: "white"
                        FocusRing { shown: volumeSlider.visualFocus; border.color: "white" }
                    }
                }
            }
            OverlayButton {
                objectName: "watch-overlay-mute"
                shows: !volume.shows
                iconName: player.volume === 0 ? "volume_off" : "volume_up"
                onActivated: overlay.tabState._toggleMute()
            }
            Item { width: volume.shows ? 14 : 6; height: 1 }
            Rectangle {
                id: speedChip
                objectName: "watch-overlay-speed"
                readonly property string text: overlay.revision >= 0 ? overlay.tabState.speedLabel() : ""
                anchors.verticalCenter: parent.verticalCenter
                width: speedRow.implicitWidth + 20
                height: 30
                radius: 15
                color: Qt.rgba(1, 1, 1, 0.12)
                activeFocusOnTab: true
                Keys.onPressed: event => overlay.keyPressed(event, () => overlay.tabState._openPlayerSettings(1))
                onActiveFocusChanged: overlay.focusMoved(speedChip)
                FocusRing { shown: speedChip.activeFocus; border.color: "white" }
                Row {
                    id: speedRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "speed"
                        size: 18
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: speedChip.text
                        color: "white"
                        font.pixelSize: 13
                        font.weight: 700
                    }
                }
                TapHandler {
                    // Its own press: the picture's tap layer under the controls stays out.
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: {
                        overlay.tabState._scheduleControlsAutoHide();
                        overlay.tabState._openPlayerSettings(1);
                    }
                }
            }
            Item {
                width: Math.max(0, buttons.width - x - trailing.width)
                height: 1
            }
            Row {
                id: trailing
                OverlayButton {
                    objectName: "watch-overlay-previous"
                    shows: overlay.bottomNavigation && overlay.tabState.hasPreviousEpisode
                    iconName: "skip_previous"
                    onActivated: overlay.tabState._playPreviousEpisode()
                }
                OverlayButton {
                    objectName: "watch-overlay-next"
                    shows: overlay.bottomNavigation && overlay.tabState.hasNextEpisode
                    iconName: "skip_next"
                    onActivated: overlay.tabState._playNextEpisode()
                }
                OverlayButton {
                    objectName: "watch-overlay-compact-player"
                    shows: overlay.revision >= 0 && overlay.tabState.compactPlayerButtonShown()
                    iconName: "picture_in_picture_alt"
                    onActivated: overlay.tabState._toggleCompactPlayer()
                }
                OverlayButton {
                    objectName: "watch-overlay-fullscreen"
                    iconName: overlay.fullscreenPage ? "fullscreen_exit" : "fullscreen"
                    onActivated: overlay.fullscreenButtonPressed()
                }
            }
        }
    }
}
