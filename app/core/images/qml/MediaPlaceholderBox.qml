import QtQuick
import QtQuick.Shapes
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The neutral box that stands in for media: a diagonal gradient between two
// surface colours, with a progress ring while loading, else a play icon.
Item {
    id: box
    property bool loading: false
    readonly property color mutedForeground: box.withAlpha(AppColors.surfaceForegroundVariant, 0.72)

    function withAlpha(c: color, a: real): color {
        return Qt.rgba(c.r, c.g, c.b, a);
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: box.width
                y2: box.height
                GradientStop { position: 0; color: box.withAlpha(AppColors.surface, 0.88) }
                GradientStop { position: 1; color: box.withAlpha(AppColors.card, 0.96) }
            }
            startX: 0
            startY: 0
            PathLine { x: box.width; y: 0 }
            PathLine { x: box.width; y: box.height }
            PathLine { x: 0; y: box.height }
            PathLine { x: 0; y: 0 }
        }
    }
    ImageLoadingRing {
        objectName: "mediaPlaceholderRing"
        anchors.centerIn: parent
        visible: box.loading
        width: 22
        height: 22
        color: box.mutedForeground
    }
    AppIcon {
        objectName: "mediaPlaceholderPlay"
        anchors.centerIn: parent
        visible: !box.loading
        name: "play_circle"
        size: 28
        color: box.mutedForeground
    }
}
