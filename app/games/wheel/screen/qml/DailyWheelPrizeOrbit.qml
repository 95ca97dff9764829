pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Games.Wheel

// The track's cards on an ellipse round the heroine: the card the track is
// centred on in front, the rest turning away behind her. Cards deeper than
// the split are drawn behind the heroine, the others in front of her.
Item {
    id: orbit
    property var cards: []
    property real trackOffset: 0
    property real pitch: 128
    property real browseOffset: 0
    property int landedIndex: -1
    property bool landed: false
    property bool compact: false
    property bool lowResource: false
    property bool spinning: false
    property bool motionAllowed: false
    property real textScale: 1
    property real centerX: 0
    property real centerY: 0
    property real heroineWidth: 0
    property real heroineHeight: 0
    property real orbitX: 0
    property real orbitY: 0
    property real orbitRx: 0
    property real orbitRy: 0
    // The heroine view, placed on the stage centre.
    default property alias heroine: heroineStage.data
    readonly property var entries: DailyWheelViews.orbitEntries(orbit.cards, orbit.trackOffset, orbit.pitch,
                                                                orbit.browseOffset, orbit.landedIndex, orbit.landed,
                                                                orbit.compact, orbit.lowResource, orbit.width,
                                                                orbit.orbitX, orbit.orbitY, orbit.orbitRx, orbit.orbitRy)

    objectName: "daily-wheel-orbit"

    Item {
        id: heroineStage
        objectName: "daily-wheel-heroine-stage"
        z: 0
        x: orbit.centerX - orbit.heroineWidth / 2
        y: orbit.centerY - 0.7 * orbit.heroineHeight
        width: orbit.heroineWidth
        height: orbit.heroineHeight
        enabled: false
    }
    // One lasting slot per card: a frame only moves them, so pictures are
    // not made again while the orbit turns.
    Repeater {
        model: orbit.entries.length
        delegate: Item {
            id: slot
            required property int index
            readonly property var modelData: orbit.entries[slot.index] || ({})
            objectName: slot.modelData.key || ""
            // Back cards under the heroine, front ones over her, each in
            // depth order.
            z: (slot.modelData.front ? 1 : -1) + slot.index / 100
            width: orbit.width
            height: orbit.height
            DailyWheelOrbitCard {
                visible: !orbit.lowResource
                entry: slot.modelData
                compact: orbit.compact
                textScale: orbit.textScale
                spinning: orbit.spinning
                motionAllowed: orbit.motionAllowed
            }
            DailyWheelLowResourceOrbitCard {
                visible: orbit.lowResource
                entry: slot.modelData
                textScale: orbit.textScale
                spinning: orbit.spinning
                motionAllowed: orbit.motionAllowed
            }
        }
    }
}
