import QtQuick

// The grip along the top of a room sheet: dragging it sets the sheet's
// share of the host's height within its bounds; let go below the lower
// bound, the sheet is dismissed.
Item {
    id: grip
    objectName: "room-sheet-drag"
    property real initial: 0.7
    property real minimum: 0.4
    property real maximum: 0.92
    property real hostHeight: 1
    property real fraction: grip.initial
    property color handleColor: Qt.rgba(1, 1, 1, 0.28)
    // How far under the lower bound a drag has to end to dismiss the sheet.
    readonly property real dismissMargin: 0.08
    signal dismissed()

    function reset() { grip.fraction = grip.initial }
    // The share a drag by dy (downwards positive) from `from` asks for.
    function requested(from, dy) { return from - dy / Math.max(1, grip.hostHeight) }
    function follow(from, dy) {
        grip.fraction = Math.max(grip.minimum, Math.min(grip.maximum, grip.requested(from, dy)))
    }
    function release(from, dy) {
        if (grip.requested(from, dy) < grip.minimum - grip.dismissMargin) grip.dismissed()
    }

    width: parent ? parent.width : 0
    height: 24
    z: 10

    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 4
        radius: 2
        color: grip.handleColor
    }
    HoverHandler { cursorShape: Qt.SizeVerCursor }
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        property real from: grip.initial
        onActiveChanged: {
            if (active) {
                drag.from = grip.fraction
            } else {
                grip.release(drag.from, drag.translation.y)
            }
        }
        onTranslationChanged: if (active) grip.follow(drag.from, drag.translation.y)
    }
}
