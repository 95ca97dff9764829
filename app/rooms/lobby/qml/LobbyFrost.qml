import QtQuick

// The frosted ground of a lobby card: the part of the tab's still, blurred
// backdrop that lies behind the card, cut to its corners. A child of the
// card, drawn under it; taken again only when the card or a list around it
// moves.
ShaderEffect {
    id: frost
    objectName: "watch-rooms-frost"
    // The blurred backdrop (a texture provider the size of the origin).
    property Item source: null
    // The item the blurred backdrop covers: an ancestor of the card, so the
    // walk below stays inside it.
    property Item origin: null
    property real radius: 0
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

    z: -1
    anchors.fill: parent
    visible: frost.source !== null && frost.origin !== null && frost.width > 0 && frost.height > 0
    fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/backdrop_frost.frag.qsb"
}
