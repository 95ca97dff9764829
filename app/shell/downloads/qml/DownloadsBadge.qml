import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui

// A progress ring around a download icon with the count in a pill at the
// top right; 22 × 22, the pill drawn outside.
Item {
    id: badge
    objectName: "downloads-badge"
    property real progress: 0
    property int count: 0
    property color iconColor: AppColors.surfaceForeground
    property string countText: String(badge.count)
    readonly property real clamped: Math.max(0, Math.min(1, isFinite(badge.progress) ? badge.progress : 0))
    implicitWidth: 22
    implicitHeight: 22
    width: 22
    height: 22

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.alpha(AppColors.primary, 0.18)
            strokeWidth: 2.1
            fillColor: "transparent"
            PathAngleArc { centerX: 11; centerY: 11; radiusX: 9.95; radiusY: 9.95; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: AppColors.primary
            strokeWidth: 2.1
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 11; centerY: 11; radiusX: 9.95; radiusY: 9.95
                startAngle: -90
                sweepAngle: 360 * badge.clamped
            }
        }
    }
    AppIcon {
        anchors.centerIn: parent
        name: "download"
        size: 16
        color: badge.iconColor
    }
    Item {
        objectName: "downloads-badge-count"
        x: parent.width - width / 2 - 2
        y: -height / 2 + 2
        height: 16
        width: Math.max(16, countLabel.implicitWidth + 8)
        SoftShadow {
            anchors.fill: parent
            blurRadius: 3
            cornerRadius: 8
            shadowOpacity: 0.25
            offsetY: 1
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: AppColors.primary
        }
        Text {
            id: countLabel
            objectName: "downloads-badge-text"
            anchors.centerIn: parent
            text: badge.countText
            color: AppColors.primaryForeground
            font.pixelSize: 10
            font.bold: true
        }
    }
}
