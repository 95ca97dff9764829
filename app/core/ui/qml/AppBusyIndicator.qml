import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Shapes
import Quorvinel.Core.Ui

// The app's busy ring: an arc in the theme's primary colour that turns. All
// of its motion runs on the UI thread and only where it
// can be seen: an animator, as Basic's own ring uses, draws frame after
// frame from the render thread, so each sync the UI thread asked for waited
// for a whole frame; and one started in a window that draws no frames (a
// start in the tray, a window hidden to it) never finishes, keeping the
// animation timer ticking at the frame rate. The app's style gives it to
// every BusyIndicator; views that import the Basic controls directly use it
// by this name.
Basic.BusyIndicator {
    id: control
    // The arc's colour (the primary colour unless it stands on it).
    property color color: AppColors.primary
    property real strokeWidth: Math.max(2, Math.round(ring.side / 12))
    // The ring fills the size its view gives it: the toolkit's padding of 6
    // left a 16 px ring 4 px wide, a dot that never turned.
    padding: 0

    contentItem: Item {
        id: ring
        readonly property real side: Math.min(width, height)
        readonly property bool drawable: ring.side > 2 * control.strokeWidth
        // Turns done. Only the ring's turn moves: an arc whose length changed
        // every frame had its path made again, and a layout pending, at every
        // frame of every ring in view. It starts part turned.
        property real phase: 0.25
        readonly property real sweep: 270

        // The arc is made once the ring first shows: most indicators wait
        // unseen in a button or a page that is not loading.
        property bool shownOnce: false

        implicitWidth: 48
        implicitHeight: 48
        opacity: control.running ? 1 : 0
        visible: opacity > 0
        onVisibleChanged: ring.shownOnce = ring.shownOnce || ring.visible
        Component.onCompleted: ring.shownOnce = ring.shownOnce || ring.visible
        Behavior on opacity { NumberAnimation { duration: 250 } }

        NumberAnimation on phase {
            objectName: "busyIndicatorTurn"
            from: 0.25
            to: 1.25
            duration: 1000
            loops: Animation.Infinite
            // Not where nobody sees it: hidden, of no size, or in a window
            // that draws no frames.
            running: ring.visible && ring.drawable && ring.TickerScope.enabled
        }

        Loader {
            anchors.fill: parent
            active: ring.shownOnce
            sourceComponent: Shape {
                objectName: "busyIndicatorArc"
                rotation: (ring.phase * 360) % 360
                ShapePath {
                    strokeColor: control.color
                    strokeWidth: control.strokeWidth
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: ring.width / 2
                        centerY: ring.height / 2
                        radiusX: Math.max(0, (ring.side - control.strokeWidth) / 2)
                        radiusY: Math.max(0, (ring.side - control.strokeWidth) / 2)
                        startAngle: -90
                        sweepAngle: ring.sweep
                    }
                }
            }
        }
    }
}
