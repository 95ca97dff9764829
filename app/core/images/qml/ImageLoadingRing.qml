import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui

// The small progress ring pictures show while they load: 18 × 18, stroke 2.
Item {
    id: ring
    property color color: AppColors.primary
    property real strokeWidth: 2
    width: 18
    height: 18

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }
        // On the UI thread: an animator has the render thread draw frame
        // after frame by itself, and each sync asked for meanwhile waited
        // for a whole frame. It stops where nobody sees it (a hidden ring,
        // a window that draws no frames).
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: ring.visible && ring.TickerScope.enabled
        }
    }
}
