pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell.Watch

// The episode player page: the player area over the whole window on black,
// made afresh on every player view revision, showing the same player's
// video. Closes once, whichever way it is left (its button, F or Escape, the
// Back key or the mouse's back button, the tab's own flows).
Popup {
    id: page
    objectName: "watch-fullscreen-page"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // Turn the compact window on 90 ms after the first frame.
    property bool compactOnOpen: false
    // Play a paused player once the page shows.
    property bool resumeOnOpen: false
    readonly property int revision: page.tabState ? page.tabState.playerViewRevision : -1
    // As on the player card: a seek bar drag holds the area until it ends.
    readonly property int shownRevision: heldRevision.shown
    readonly property WatchHeldRevision heldRevision: WatchHeldRevision {
        tabState: page.tabState
    }
    readonly property bool closing: handle.closing
    readonly property PlayerPopupHandle handle: handle
    // The ad before the next episode opens its page on the app's navigator,
    // which lies under this overlay: the page steps aside while the ad shows
    // (closed without the tab's closing steps) and comes back after it.
    readonly property bool givesWay: page.tabState !== null && page.tabState.adInterstitialShown
    property bool steppedAside: false

    parent: Overlay.overlay
    x: 0
    y: 0
    width: page.parent ? page.parent.width : 0
    height: page.parent ? page.parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "black" }
    enter: null
    exit: null

    PlayerPopupHandle {
        id: handle
        tabState: page.tabState
        view: page.contentItem
        compactOnOpen: page.compactOnOpen
        resumeOnOpen: page.resumeOnOpen
        onPopRequested: {
            if (!page.steppedAside) {
                page.close();
                return;
            }
            // Asked to close while the ad shows: it is already off screen.
            page.steppedAside = false;
            page.finishClosing();
        }
    }

    onGivesWayChanged: {
        if (page.givesWay && page.opened && !handle.closing) {
            page.steppedAside = true;
            page.close();
        } else if (!page.givesWay && page.steppedAside) {
            page.steppedAside = false;
            if (page.tabState && page.tabState.fullscreenRouteOpen)
                page.show(false, false);
            else
                page.finishClosing();
        }
    }

    function show(compact: bool, resume: bool) {
        page.compactOnOpen = compact;
        page.resumeOnOpen = resume;
        page.open();
    }
    // Pops the page once; the tab's closing steps run when it is gone.
    function closeOnce() {
        handle.closeOnce();
    }
    onOpened: handle.opened()
    onClosed: {
        if (!page.steppedAside)
            page.finishClosing();
    }
    function finishClosing() {
        handle.closed();
        if (page.tabState)
            page.tabState._onFullscreenPlayerClosed();
    }
    onWidthChanged: handle.windowMetricsChanged()
    onHeightChanged: handle.windowMetricsChanged()
    Connections {
        target: page.contentItem ? page.contentItem.Window.window : null
        function onVisibilityChanged() { handle.windowMetricsChanged(); }
        function onScreenChanged() { handle.windowMetricsChanged(); }
    }

    Item {
        objectName: "watch-fullscreen-body"
        anchors.fill: parent
        focus: true
        // The player's keys come first; a Back key it leaves reaches the guard.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true;
                handle.systemBack();
            }
        }
        TapHandler {
            acceptedButtons: Qt.BackButton
            onTapped: handle.systemBack()
        }
        Repeater {
            model: page.visible ? [page.shownRevision] : []
            delegate: WatchPlayerArea {
                id: content
                required property int modelData
                objectName: "watch-fullscreen-area-v" + content.modelData
                width: page.width
                height: page.height
                fullscreenPage: true
                tabState: page.tabState
                accent: page.accent
            }
        }
    }
}
