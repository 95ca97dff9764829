import QtQuick
import Qt5Compat.GraphicalEffects

// A small glowing dot in the given colour.
Item {
    id: dot
    property color color: "#38BDF8"
    implicitWidth: 14
    implicitHeight: 14

    RectangularGlow {
        objectName: "tournament-live-dot-glow"
        anchors.fill: core
        glowRadius: 4
        spread: 0.2
        cornerRadius: core.radius + glowRadius
        color: Qt.alpha(dot.color, 0.55)
    }
    Rectangle {
        id: core
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: dot.color
    }
}
