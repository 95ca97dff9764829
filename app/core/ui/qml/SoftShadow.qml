import QtQuick
import Quorvinel.Core.Ui

// A blurred drop shadow for a rounded shape: place it behind the shape with
// the shape's size; the layers spread around it, moved by the offset.
Item {
    id: shadow
    property color color: "black"
    // The shadow's opacity at full cover (the colour's own alpha is ignored).
    property real shadowOpacity: 0.3
    property real blurRadius: 0
    property real cornerRadius: 0
    property real offsetX: 0
    property real offsetY: 0

    Repeater {
        objectName: "softShadowLayers"
        model: SoftShadowLayers.layers(shadow.blurRadius, shadow.shadowOpacity, Qt.size(shadow.width, shadow.height),
                                       shadow.cornerRadius, Qt.point(shadow.offsetX, shadow.offsetY), shadow.color)
        Rectangle {
            id: layer
            required property var modelData
            x: layer.modelData.x
            y: layer.modelData.y
            width: layer.modelData.width
            height: layer.modelData.height
            radius: layer.modelData.radius
            antialiasing: true
            color: layer.modelData.color
        }
    }
}
