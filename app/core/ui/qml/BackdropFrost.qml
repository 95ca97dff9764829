import QtQuick
import Quorvinel.Core.Ui

// The frosted ground of a translucent card over the app backdrop: the part
// of the backdrop's still, blurred picture that lies behind the card, cut
// to the card's corners. Place it first in the card, filling it. The blur is
// made once by the backdrop; this only picks its part, again when the card
// or one of its ancestors (a scrolled list) moves.
FrostGround {
    id: frost
    objectName: "backdropFrost"
    // The backdrop's scope; a popup's item (outside the content's tree) is
    // given its popup's.
    property AppBackdropScope scope: frost.AppScopes.backdrop
    source: frost.scope ? frost.scope.frost : null
    origin: frost.scope
}
