import QtQuick
import Qt5Compat.GraphicalEffects

// A soft glow around a rounded box, drawn outside the box's bounds: fill the
// box with it and stack it below. Invisible at opacity 0, so a glow faded
// out draws nothing.
Item {
    id: glow
    property color color: "white"
    property real glowRadius: 12
    property real spread: 0.1
    property real cornerRadius: 0

    visible: glow.opacity > 0

    RectangularGlow {
        anchors.fill: parent
        glowRadius: glow.glowRadius
        spread: glow.spread
        color: glow.color
        cornerRadius: glow.cornerRadius + glow.glowRadius
    }
}
