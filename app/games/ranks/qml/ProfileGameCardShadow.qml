import QtQuick
import Quorvinel.Core.Ui

// The palette's card shadow behind a small card or tile of the panel: one
// soft shadow in the light theme, none in the dark one.
SoftShadow {
    id: shadow
    property var pal
    property real radius: 18
    readonly property var spec: shadow.pal && shadow.pal.cardShadows.length > 0 ? shadow.pal.cardShadows[0] : null
    objectName: "profile-game-card-shadow"
    visible: shadow.spec !== null
    color: shadow.spec ? shadow.spec.color : "transparent"
    shadowOpacity: shadow.spec ? shadow.spec.color.a : 0
    offsetX: shadow.spec ? shadow.spec.dx : 0
    offsetY: shadow.spec ? shadow.spec.dy : 0
    blurRadius: shadow.spec ? shadow.spec.blur : 0
    cornerRadius: shadow.radius
}
