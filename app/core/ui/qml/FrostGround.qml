import QtQuick
import Quorvinel.Core.Ui

// The frosted ground of a panel over a backdrop: the part of the backdrop's
// still, blurred copy that lies behind the panel, cut to its corners. Place
// it in the panel, filling it, under the panel's tints. A move of the panel
// or of an ancestor (a scrolled list) only picks another part of the copy.
ShaderEffect {
    id: frost
    objectName: "frostGround"
    // The backdrop's blurred copy (none: no frost).
    property StillBlur blur: null
    // A texture provider covering `origin`'s rectangle, and that item: an
    // ancestor of the panel, so the walk below stays inside it.
    property Item source: frost.blur ? frost.blur.texture : null
    property Item origin: frost.blur ? frost.blur.origin : null
    property real radius: 0
    property real bottomRadius: frost.radius
    // The panel's place in the origin, in 0..1 of its size.
    readonly property rect area: {
        const origin = frost.origin;
        if (!origin || origin.width <= 0 || origin.height <= 0) return Qt.rect(0, 0, 0, 0);
        // Read every ancestor's place, so a move of any of them reruns this.
        for (let item = frost; item && item !== origin; item = item.parent) {
            void item.x;
            void item.y;
            void item.scale;
        }
        const place = frost.mapToItem(origin, 0, 0, frost.width, frost.height);
        return Qt.rect(place.x / origin.width, place.y / origin.height,
                       place.width / origin.width, place.height / origin.height);
    }
    readonly property size size: Qt.size(frost.width, frost.height)

    visible: frost.source !== null && frost.origin !== null && frost.width > 0 && frost.height > 0
    fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/backdrop_frost.frag.qsb"
}
