import QtQuick
import Qt5Compat.GraphicalEffects

// A blurred copy of what `source` shows behind this item, cut to `radius`:
// the frosted ground of a card laid over a picture. Place it first in the
// card, filling it; the rect follows the card's own place beside `source`.
Item {
    id: frost
    property Item source: null
    property real radius: 0
    property real blurRadius: 40
    // The item whose moves change what lies behind (the card).
    property Item tracked: frost.parent
    // Anything else whose change moves the card (a transform's values).
    property var follow: null

    visible: frost.source !== null

    ShaderEffectSource {
        id: behind
        visible: false
        sourceItem: frost.source
        live: true
        sourceRect: {
            const source = frost.source;
            const card = frost.tracked;
            if (!source || !card) return Qt.rect(0, 0, 0, 0);
            // The card's geometry and every ancestor's place, read so the
            // rect follows a move of any of them.
            const place = Qt.rect(card.x, card.y, frost.width, frost.height);
            void frost.follow;
            for (let item = frost; item; item = item.parent) {
                void item.x;
                void item.y;
            }
            if (place.width <= 0 || place.height <= 0) return Qt.rect(0, 0, 0, 0);
            return frost.mapToItem(source, 0, 0, place.width, place.height);
        }
    }
    FastBlur {
        id: blurred
        visible: false
        width: frost.width
        height: frost.height
        source: behind
        radius: frost.blurRadius
    }
    Rectangle {
        id: corners
        visible: false
        width: frost.width
        height: frost.height
        radius: frost.radius
    }
    OpacityMask {
        objectName: "blurredBehind"
        width: frost.width
        height: frost.height
        source: blurred
        maskSource: corners
    }
}
