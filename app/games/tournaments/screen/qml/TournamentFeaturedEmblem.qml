import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui

// The trophy emblem: a rounded dark blue square with a light blue border
// and glow; 69 across on the wide card, 60 on the compact one.
Rectangle {
    id: emblem
    property real side: 69

    width: emblem.side
    height: emblem.side
    radius: emblem.side * 0.22
    border.width: 1.5
    border.color: "#8FC7FF"
    gradient: Gradient {
        GradientStop { position: 0; color: "#1F3F8F" }
        GradientStop { position: 1; color: "#0B1B45" }
    }
    RectangularGlow {
        objectName: "tournament-featured-emblem-glow"
        anchors.fill: parent
        z: -1
        glowRadius: 9
        spread: 0.1
        cornerRadius: emblem.radius + glowRadius
        color: Qt.rgba(0.56, 0.78, 1, 0.35)
    }
    AppIcon {
        anchors.centerIn: parent
        name: "emoji_events"
        size: emblem.side * 0.48
        color: "#D6E9FF"
    }
}
