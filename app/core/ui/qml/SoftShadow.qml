import QtQuick
import Quorvinel.Core.Ui

// A blurred drop shadow for a rounded shape: place it behind the shape with
// the shape's size; the blur spreads around it, moved by the offset. One
// cached image per corner, blur and colour serves every size; opacity and
// size changes only move and fade it. The image provider blurs on the image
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

    // Once released (its delegate or loaded item replaced), the shadow
    // lingers out of the scene until its deferred delete while a Behavior on
    // its blur may still tick. The patch then follows nothing: a tick there
    // evaluated it in a context being torn down, and the toolkit (6.4)
    // crashed writing the result.
    property bool released: false
    Component.onDestruction: shadow.released = true
    readonly property var patch: shadow.released
                                 ? { "source": "", "pad": 0, "width": 0, "height": 0, "borderX": 0, "borderY": 0, "scale": 1 }
                                 : SoftShadowImages.patch(Qt.size(shadow.width, shadow.height), shadow.cornerRadius,
                                                          shadow.blurRadius, shadow.color,
                                                          Screen.devicePixelRatio)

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
        smooth: true
    }
}
