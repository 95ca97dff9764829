import QtQuick
import Quorvinel.Core.Ui

// Holds a part that keeps moving over still content. While `floating`, the
// part is drawn in the window's float layer where this item stands (same
// place, scale, clip, visibility and opacity), so the still content around
// it is drawn once into a texture instead of once per frame; in place
// otherwise, and where the window has no float layer. At rest it may stand
// in a small window of its own (see SceneFloatLayer), which the pointer
// passes through: a floating part takes no input, its page beneath does.
Item {
    id: slot
    default property alias content: body.data
    property bool floating: false
    // How far the part draws beyond this item's box (a glow, a turn's corners).
    property real bleed: 0
    readonly property bool floated: tracker.floating

    SceneFloatTracker {
        id: tracker
        anchor: slot
        wanted: slot.floating
        bleed: slot.bleed
    }

    Item {
        id: clipBox
        parent: tracker.floating ? tracker.layer : slot
        x: tracker.floating ? tracker.clipRect.x : 0
        y: tracker.floating ? tracker.clipRect.y : 0
        width: tracker.floating ? tracker.clipRect.width : slot.width
        height: tracker.floating ? tracker.clipRect.height : slot.height
        clip: tracker.floating
        visible: !tracker.floating || tracker.shown
        opacity: tracker.floating ? tracker.opacity : 1

        Item {
            id: body
            x: tracker.floating ? tracker.position.x - tracker.clipRect.x : 0
            y: tracker.floating ? tracker.position.y - tracker.clipRect.y : 0
            width: slot.width
            height: slot.height
            transformOrigin: Item.TopLeft
            scale: tracker.floating ? tracker.scale : 1
        }
    }
}
