pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The palette's shadows of tiles and cards, behind the card it fills; the
// dark theme has none.
Item {
    id: shadows
    property var pal
    property real cornerRadius: 0
    z: -1

    Repeater {
        model: shadows.pal ? shadows.pal.cardShadows : []
        delegate: SoftShadow {
            id: shadow
            required property var modelData
            objectName: "profile-game-card-shadow"
            width: shadows.width
            height: shadows.height
            color: shadow.modelData.color
            shadowOpacity: shadow.modelData.color.a
            cornerRadius: shadows.cornerRadius
            blurRadius: shadow.modelData.blur
            offsetX: shadow.modelData.dx
            offsetY: shadow.modelData.dy
        }
    }
}
