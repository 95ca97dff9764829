pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The card that holds the inline player area, clipped to its rounded
// corners; the area is made afresh on every player view revision, once a
// seek bar drag under way has ended.
Rectangle {
    id: card
    objectName: "watch-player-card"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    readonly property int revision: card.tabState ? card.tabState.playerViewRevision : -1
    // The revision the area was made for.
    readonly property int shownRevision: heldRevision.shown
    readonly property WatchHeldRevision heldRevision: WatchHeldRevision {
        tabState: card.tabState
    }
    radius: 16
    clip: true
    antialiasing: true
    color: "#0B0E14"
    border.color: AppColors.outlineVariant
    border.width: 1

    // Each revision's area is made between frames, out of sight, and takes
    // the place of the one before once whole: made at once, the whole player
    // view was built in the step that changed it. An area still being made
    // when a newer revision comes is dropped unmade.
    ListModel {
        id: areas
    }
    function follow() {
        for (let i = areas.count - 1; i >= 0; --i) {
            if (!areas.get(i).shown)
                areas.remove(i);
        }
        areas.append({ revision: card.shownRevision, shown: false });
    }
    // After the event at hand: a release that ends a drag reaches the bar it
    // started on before that bar's area goes.
    function swapIn(area: WatchPlayerArea) {
        card.arrivedArea = area;
        placing.restart();
    }
    property WatchPlayerArea arrivedArea: null
    Timer {
        id: placing
        interval: 0
        onTriggered: {
            const area = card.arrivedArea;
            card.arrivedArea = null;
            card.place(area);
        }
    }
    function place(area: WatchPlayerArea) {
        let row = -1;
        for (let i = 0; area && i < areas.count; ++i) {
            if ("watch-player-area-v" + areas.get(i).revision === area.objectName)
                row = i;
        }
        // Dropped meanwhile for a newer revision.
        if (row < 0)
            return;
        // A drag on the shown area's seek bar keeps that area to its end.
        if (card.heldRevision.holding) {
            card.heldArea = area;
            return;
        }
        // The old one goes first, so the new one's keys find the scope free.
        for (let i = row - 1; i >= 0; --i)
            areas.remove(i);
        areas.setProperty(0, "shown", true);
        area.parent = card;
    }
    // Made during a seek bar drag, shown once it ends.
    property WatchPlayerArea heldArea: null
    Connections {
        target: card.heldRevision
        function onHoldingChanged() {
            if (card.heldRevision.holding || !card.heldArea)
                return;
            const area = card.heldArea;
            card.heldArea = null;
            card.swapIn(area);
        }
    }
    onShownRevisionChanged: card.follow()
    Component.onCompleted: card.follow()
    Instantiator {
        model: areas
        asynchronous: true
        delegate: WatchPlayerArea {
            id: content
            required property int revision
            objectName: "watch-player-area-v" + content.revision
            width: card.width
            height: card.height
            tabState: card.tabState
            accent: card.accent
        }
        onObjectAdded: (index, object) => card.swapIn(object as WatchPlayerArea)
        // Unmade, or going with the card, it has nothing to hide.
        onObjectRemoved: (index, object) => {
            const area = object as Item;
            if (area)
                area.parent = null;
        }
    }
    // Touches over the picture bring the controls back.
    // Only a real move counts: the window repeats hover events for a
    // resting pointer whenever the picture under it changes.
    HoverHandler {
        id: cardHover
        onPointChanged: {
            const at = cardHover.point.scenePosition;
            if (card.tabState && card.tabState.pointerMoved(0, at.x, at.y))
                card.tabState._onPointerActivity();
        }
    }
}
