pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The internal player with everything over its picture, bottom to top: the
// video, the compact window's drag regions, the seek badge, the
// next-episode panel, the controls and the end-of-episode layer. Made once
// per player view revision: only the controls and the end layer follow the
// player's value. Takes the player's keys while it has the focus.
FocusScope {
    id: stack
    objectName: "Quorvinel internal player keyboard"
    required property AnimeWatchTabState tabState
    property bool fullscreenPage: false
    property color accent: "#4A90FF"
    // The state goes first when the tab is torn down.
    readonly property bool compactWindow: stack.tabState !== null && stack.tabState.playerViewRevision >= 0 && stack.tabState.isCompactPlayerWindow()
    readonly property var countdown: stack.tabState !== null && stack.tabState.playerViewRevision >= 0 ? stack.tabState.nextEpisodeCountdownValue() : ({})
    readonly property bool counting: stack.countdown.to !== undefined
    readonly property bool ended: stack.tabState !== null && stack.tabState.playerViewRevision >= 0 && stack.tabState.isEpisodeEnded()
    readonly property bool controlsShown: stack.tabState !== null && stack.tabState.controlsVisible
    readonly property string seekBadge: stack.tabState !== null && stack.tabState.playerViewRevision >= 0 ? stack.tabState.seekBadgeText() : ""

    clip: true
    focus: true
    activeFocusOnTab: true

    Keys.onPressed: event => {
        // Tab on the player with its controls hidden brings them up (the
        // player view is made afresh then, so the keys stay with the
        // player); the next Tab walks into them.
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            const bringUp = stack.tabState !== null && !stack.controlsShown && stack.Window.activeFocusItem === stack;
            if (bringUp)
                stack.tabState._scheduleControlsAutoHide();
            event.accepted = bringUp;
            return;
        }
        event.accepted = stack.tabState !== null
                         && stack.tabState._handlePlayerKey(event.key, event.modifiers, event.isAutoRepeat,
                                                            stack.fullscreenPage);
    }
    Component.onCompleted: {
        if (stack.fullscreenPage)
            stack.forceActiveFocus();
    }
    Connections {
        target: stack.tabState
        function onPlayerFocusRequested() {
            // An open sheet or dialog of the tab keeps its keys.
            if (stack.visible && !PopupKeys.heldElsewhere(stack))
                stack.forceActiveFocus();
        }
    }

    WatchVideoSurface {
        anchors.fill: parent
        tabState: stack.tabState
        fullscreenPage: stack.fullscreenPage
    }

    // Pointer over the whole picture (the controls above take their own).
    Item {
        id: pointerLayer
        objectName: "watch-player-pointer"
        anchors.fill: parent
        TapHandler {
            id: taps
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onPressedChanged: {
                if (taps.pressed && stack.tabState)
                    stack.tabState._onPlayerTapDown();
            }
            onTapped: (point, button) => {
                if (!stack.tabState)
                    return;
                if (taps.tapCount >= 2)
                    stack.tabState._onPlayerDoubleTapDown(point.position.x, pointerLayer.width);
                else
                    stack.tabState._onPlayerTapUp();
            }
        }
        HoverHandler {
            id: stackHover
                // The cursor hides with the controls.
            cursorShape: stack.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
            // Only a real move counts (a resting pointer gets repeated hover events).
            onPointChanged: {
                const at = stackHover.point.scenePosition;
                if (stack.tabState && stack.tabState.pointerMoved(1, at.x, at.y))
                    stack.tabState._scheduleControlsAutoHide();
            }
        }
    }

    // The compact window moves by its picture; corners and edges stay free.
    component WindowDrag: Item {
        id: drag
        visible: stack.compactWindow
        HoverHandler {
            cursorShape: Qt.SizeAllCursor
        }
        DragHandler {
            id: mover
            target: null
            onActiveChanged: {
                const win = drag.Window.window;
                if (win && mover.active)
                    win.startSystemMove();
            }
        }
    }
    WindowDrag {
        objectName: "watch-window-drag-top"
        x: 82
        width: Math.max(0, stack.width - 164)
        height: 44
    }
    WindowDrag {
        objectName: "watch-window-drag-middle"
        x: 140
        y: 54
        width: Math.max(0, stack.width - 140 - 92)
        height: Math.max(0, stack.height - 54 - 88)
    }

    Rectangle {
        objectName: "watch-seek-badge"
        readonly property bool forward: stack.tabState !== null && stack.tabState.playerViewRevision >= 0 && stack.tabState.seekBadgeForward()
        visible: stack.seekBadge !== ""
        anchors.verticalCenter: parent.verticalCenter
        x: forward ? stack.width - width - 24 : 24
        width: badgeText.implicitWidth + 24
        height: badgeText.implicitHeight + 12
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.62)
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: stack.seekBadge
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 22
            font.bold: true
        }
    }

    // The countdown's panel and the end layer are made only while their
    // conditions hold: the start of playback makes neither.
    Repeater {
        model: stack.counting ? 1 : 0
        delegate: WatchNextEpisodePanel {
            width: stack.width
            height: stack.height
            tabState: stack.tabState
            countdown: stack.countdown
            fullscreenPage: stack.fullscreenPage
            accent: stack.accent
        }
    }

    WatchPlayerOverlay {
        anchors.fill: parent
        active: !stack.ended && !stack.counting
        tabState: stack.tabState
        accent: stack.accent
        fullscreenPage: stack.fullscreenPage
        compactWindow: stack.compactWindow
        keysHome: stack
        onFullscreenButtonPressed: stack.tabState._toggleFullscreen(stack.fullscreenPage)
    }

    Repeater {
        model: stack.ended && !stack.counting ? 1 : 0
        delegate: WatchEndedLayer {
            width: stack.width
            height: stack.height
            tabState: stack.tabState
            counting: stack.counting
            fullscreenPage: stack.fullscreenPage
            accent: stack.accent
        }
    }
}
