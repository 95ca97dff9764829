import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Shapes
import Quorvinel.Core.Ui

// The app's busy ring: an arc in the theme's primary colour that turns while
// its length grows and shrinks again, each turn starting where the last one
// left its tail. All of its motion runs on the UI thread and only where it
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

    contentItem: Item {
        id: ring
        readonly property real side: Math.min(width, height)
        readonly property bool drawable: ring.side > 2 * control.strokeWidth
        // Turns done; each grows the arc from its tail, then draws the tail
        // after its head. It starts half grown, so its first frame already
        // shows a ring.
        property real phase: 0.25
        readonly property real turn: Math.floor(ring.phase)
        readonly property real within: ring.phase - ring.turn
        readonly property real shortest: 20
        readonly property real longest: 270
        readonly property real grown: ring.within < 0.5 ? ring.ease(ring.within * 2) : 1
        readonly property real drawnIn: ring.within < 0.5 ? 0 : ring.ease(ring.within * 2 - 1)
        readonly property real tailAngle: (ring.turn * (ring.longest - ring.shortest)
                                           + ring.drawnIn * (ring.longest - ring.shortest)) % 360
        readonly property real sweep: ring.shortest + (ring.grown - ring.drawnIn) * (ring.longest - ring.shortest)

        // The arc is made once the ring first shows: most indicators wait
        // unseen in a button or a page that is not loading.
        property bool shownOnce: false

        function ease(t: real): real {
            return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2;
        }

        implicitWidth: 48
        implicitHeight: 48
        opacity: control.running ? 1 : 0
        visible: opacity > 0
        onVisibleChanged: ring.shownOnce = ring.shownOnce || ring.visible
        Component.onCompleted: ring.shownOnce = ring.shownOnce || ring.visible
        Behavior on opacity { NumberAnimation { duration: 250 } }

        // 36 turns bring the tail back to where it started (36 × 250° are
        // 25 rounds), and the ring's own turning too, so the loop starts
        // over unseen.
        NumberAnimation on phase {
            objectName: "busyIndicatorTurn"
            from: 0.25
            to: 36.25
            duration: 36 * 1333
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
                // The whole ring also turns, 150° a turn (15 rounds in 36).
                rotation: (ring.phase * 150) % 360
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
                        startAngle: ring.tailAngle - 90
                        sweepAngle: ring.sweep
                    }
                }
            }
        }
    }
}
