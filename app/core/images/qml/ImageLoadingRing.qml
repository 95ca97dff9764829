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
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            // An animator started in a window that draws no frames never
            // finishes and keeps the animation timer ticking.
            running: ring.TickerScope.enabled
        }
    }
}
