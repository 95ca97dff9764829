pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Shell.Watch

// The full-screen player page: the player area over the whole window, made
// afresh on every player view revision, showing the same player's video.
// Closes once, whichever way (its button, Escape, the tab going away).
Popup {
    id: page
    objectName: "watch-fullscreen-page"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    readonly property int revision: page.tabState ? page.tabState.playerViewRevision : -1
    property bool closing: false

    parent: Overlay.overlay
    x: 0
    y: 0
    width: page.parent ? page.parent.width : 0
    height: page.parent ? page.parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "black" }
    enter: null
    exit: null

    function show() {
        page.closing = false;
        page.open();
    }
    // Pops the page once; the tab's closing steps run when it is gone.
    function closeOnce() {
        if (page.closing || !page.opened)
            return;
        page.closing = true;
        page.close();
    }
    onClosed: {
        page.closing = false;
        if (page.tabState)
            page.tabState._onFullscreenPlayerClosed();
    }

    Item {
        anchors.fill: parent
        Repeater {
            model: page.visible ? [page.revision] : []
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
