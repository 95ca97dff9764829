import QtQuick
import Quorvinel.Core.Ui

// The frosted ground of a translucent card over the app backdrop: the part
// of the backdrop's still, blurred picture that lies behind the card, cut
// to the card's corners. Place it first in the card, filling it. The blur is
// made once by the backdrop; this only picks its part, again when the card
// or one of its ancestors (a scrolled list) moves.
ShaderEffect {
    id: frost
    objectName: "backdropFrost"
    property real radius: 0
    // The backdrop's scope; a popup's item (outside the content's tree) is
    // given its popup's.
    property AppBackdropScope scope: frost.AppScopes.backdrop
    readonly property Item source: frost.scope ? frost.scope.frost : null
    // The card's place in the backdrop, in 0..1 of its size.
    readonly property rect area: {
        const scope = frost.scope;
        if (!scope || scope.width <= 0 || scope.height <= 0) return Qt.rect(0, 0, 0, 0);
        // Read every ancestor's place, so a move of any of them reruns this.
        for (let item = frost; item && item !== scope; item = item.parent) {
            void item.x;
            void item.y;
            void item.scale;
        }
        const place = frost.mapToItem(scope, 0, 0, frost.width, frost.height);
        return Qt.rect(place.x / scope.width, place.y / scope.height,
                       place.width / scope.width, place.height / scope.height);
    }
    readonly property size size: Qt.size(frost.width, frost.height)

    visible: frost.source !== null && frost.width > 0 && frost.height > 0
    fragmentShader: "qrc:/Quorvinel/Core/Ui/shaders/backdrop_frost.frag.qsb"
}
