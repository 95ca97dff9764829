import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui

// The arc a list shows while it is pulled down past its top: it follows the
// pull and rests `displacement` below the top, turning while shown.
Shape {
    id: arc
    // How far the list is pulled past its top.
    property real pull: 0
    property real displacement: 40
    property real strokeWidth: 2.5
    property color color: AppColors.primary

    width: 28
    height: 28
    y: Math.min(arc.pull, arc.displacement + arc.height) - arc.height
    visible: arc.pull > 24
    ShapePath {
        strokeColor: arc.color
        strokeWidth: arc.strokeWidth
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        PathAngleArc {
            centerX: arc.width / 2
            centerY: arc.height / 2
            radiusX: (arc.width - arc.strokeWidth) / 2
            radiusY: (arc.height - arc.strokeWidth) / 2
            startAngle: -90
            sweepAngle: 270
        }
    }
    NumberAnimation on rotation {
        running: arc.visible && arc.TickerScope.enabled
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
