import QtQuick
import QtQuick.Controls

// Dragging a bottom sheet down: the sheet follows the finger and, let go
// with less than half of it showing or flung down, closes; otherwise it
// goes back. Place it in an item under the sheet's content, so the sheet's
// controls and scrolling lists keep their own drags; add `offset` to the
// sheet's y.
DragHandler {
    id: drag
    required property Popup sheetPopup
    // How far the sheet is pulled down, never up.
    readonly property real offset: drag.active ? Math.max(0, drag.translation.y) : 0
    // Downward speed at release that closes the sheet however far it went.
    readonly property real flingSpeed: 700
    // The point's last speed while held; the centroid forgets it on release.
    property real lastSpeed: 0
    property real lastY: 0

    target: null
    xAxis.enabled: false
    // Only moves count: a release where the point already was tells no speed.
    onCentroidChanged: {
        if (!drag.active || drag.centroid.scenePosition.y === drag.lastY)
            return;
        drag.lastY = drag.centroid.scenePosition.y;
        drag.lastSpeed = drag.centroid.velocity.y;
    }
    onActiveChanged: {
        if (drag.active) {
            drag.lastSpeed = 0;
            drag.lastY = drag.centroid.scenePosition.y;
            return;
        }
        const pulled = Math.max(0, drag.translation.y);
        if (pulled > drag.sheetPopup.height / 2 || (pulled > 0 && drag.lastSpeed > drag.flingSpeed))
            drag.sheetPopup.close();
    }
}
