import QtQuick
import Quorvinel.Core.Ui

// A blurred drop shadow for a rounded shape: place it behind the shape with
// the shape's size; the blur spreads around it, moved by the offset. One
// cached image per corner, blur and colour serves every size; opacity and
// size changes only move and fade it. The image is blurred on the image
// loader's thread: a page with many new shadows never waits for them.
Item {
    id: shadow
    property color color: "black"
    // The shadow's opacity at full cover (the colour's own alpha is ignored).
    property real shadowOpacity: 0.3
    property real blurRadius: 0
    property real cornerRadius: 0
    property real offsetX: 0
    property real offsetY: 0

    readonly property var patch: SoftShadowImages.patch(Qt.size(shadow.width, shadow.height), shadow.cornerRadius,
                                                          shadow.blurRadius, shadow.color, Screen.devicePixelRatio)

    BorderImage {
        objectName: "softShadowImage"
        // Laid out in image pixels and scaled down, so the borders match the
        // image's own pixels at any pixel ratio.
        x: shadow.offsetX - shadow.patch.pad
        y: shadow.offsetY - shadow.patch.pad
        width: shadow.patch.width
        height: shadow.patch.height
        scale: shadow.patch.scale
        transformOrigin: Item.TopLeft
        opacity: shadow.shadowOpacity > 0 ? Math.min(1, shadow.shadowOpacity) : 0
        border.left: shadow.patch.borderX
        border.right: shadow.patch.borderX
        border.top: shadow.patch.borderY
        border.bottom: shadow.patch.borderY
        source: shadow.patch.source
        cache: true
        asynchronous: true
        smooth: true
    }
}
