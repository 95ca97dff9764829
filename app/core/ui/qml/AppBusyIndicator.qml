import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// Basic's busy indicator, ten circles filling round and emptying again, with
// all of its motion on the UI thread. Basic's own draws it from the render
// thread, which then draws frame after frame by itself: each sync the UI
// thread asked for meanwhile waited for a whole frame, the stall of every
// page that loads behind a ring. Its picture changes every 100 ms, so a step
// timer asks for just those frames. Its fade, too, runs on the UI thread: an
// animator started in a window that draws no frames (a start in the tray, a
// window hidden to it) never finishes, and keeps the animation timer
// ticking at the frame rate. The app's style gives it to every
// BusyIndicator; views that import the Basic controls directly use it by
// this name.
Basic.BusyIndicator {
    id: control
    // The arc's colour (the primary colour unless it stands on it).
    property color color: AppColors.primary

    contentItem: Item {
        id: ring
        // Ten steps fill the circles one by one, ten empty them again.
        property int step: 0
        readonly property int circleCount: 10
        readonly property real side: Math.min(width, height)
        readonly property int circleRadius: Math.floor(side / 12)

        // The circles are made once the ring first shows: most indicators
        // wait unseen in a button or a page that is not loading, and the
        // title page's hidden ones, ten circles of nine bindings each, were a
        // ninth of what it made as it opened.
        property bool shownOnce: false

        implicitWidth: 48
        implicitHeight: 48
        opacity: control.running ? 1 : 0
        visible: opacity > 0
        onVisibleChanged: ring.shownOnce = ring.shownOnce || ring.visible
        Component.onCompleted: ring.shownOnce = ring.shownOnce || ring.visible
        Behavior on opacity { NumberAnimation { duration: 250 } }

        Timer {
            objectName: "busyIndicatorStep"
            interval: 100
            repeat: true
            // Not where nobody sees it: hidden, of no size, or in a window
            // that draws no frames.
            running: ring.visible && ring.circleRadius > 0 && ring.TickerScope.enabled
            onTriggered: ring.step = (ring.step + 1) % (2 * ring.circleCount)
        }

        Repeater {
            model: ring.shownOnce ? ring.circleCount : 0
            delegate: Rectangle {
                required property int index
                objectName: "busyIndicatorCircle"
                readonly property real angle: 2 * Math.PI * index / ring.circleCount
                readonly property real reach: ring.side / 2 - ring.circleRadius
                x: (ring.width - ring.side) / 2 + reach + reach * Math.sin(angle)
                y: (ring.height - ring.side) / 2 + reach - reach * Math.cos(angle)
                width: 2 * ring.circleRadius
                height: width
                radius: ring.circleRadius
                antialiasing: true
                border.width: 1
                border.color: control.color
                color: (ring.step < ring.circleCount ? index <= ring.step : index > ring.step - ring.circleCount)
                       ? control.color : "transparent"
            }
        }
    }
}
