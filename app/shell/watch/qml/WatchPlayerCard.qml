pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The card that holds the inline player area, cut round inside its border
// (a plain clip cuts only the box: the picture covered the rounded corners);
// the area is made afresh on every player view revision, once a seek bar
// drag under way has ended.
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
    antialiasing: true
    color: "#0B0E14"
    border.color: AppColors.outlineVariant
    border.width: 1

    // Each revision's area is made between frames, out of sight, and takes
    // the place of the one before once whole, after any seek bar drag under
    // way: made at once, the whole player view was built in the step that
    // changed it.
    RoundedClip {
        objectName: "watch-player-card-clip"
        anchors.fill: parent
        anchors.margins: card.border.width
        radius: card.radius - card.border.width
        IncubatedSwap {
            anchors.fill: parent
            key: card.shownRevision
            holding: card.heldRevision.holding
            delegate: WatchPlayerArea {
                id: content
                required property int key
                objectName: "watch-player-area-v" + content.key
                width: card.width - 2 * card.border.width
                height: card.height - 2 * card.border.width
                tabState: card.tabState
                accent: card.accent
                madeBetweenFrames: true
            }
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
