import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui

// A 56 px rounded badge in the tones's accent gradient, corner to corner,
// with a white trophy, glowing in the middle accent.
Item {
    id: badge
    property var tones: ({})
    readonly property color glowColor: Qt.alpha(badge.tones.accentMiddle || "#8B5CF6", 0.35)

    width: 56
    height: 56

    // Blur 24 and spread -3: the glow starts 3 px inside the edge.
    RectangularGlow {
        objectName: "tournamentTrophyGlow"
        x: 3
        y: 3
        width: badge.width - 6
        height: badge.height - 6
        glowRadius: 12
        spread: 0
        cornerRadius: 16 + 12
        color: badge.glowColor
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 19
        visible: false
    }
    LinearGradient {
        objectName: "tournamentTrophyGradient"
        anchors.fill: parent
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(badge.width, badge.height)
        gradient: Gradient {
            GradientStop { position: 0; color: badge.tones.accentStart || "#4A90FF" }
            GradientStop { position: 0.5; color: badge.tones.accentMiddle || "#8B5CF6" }
            GradientStop { position: 1; color: badge.tones.accentEnd || "#F5B82E" }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 19
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.28)
    }
    AppIcon {
        anchors.centerIn: parent
        name: "emoji_events"
        size: 29
        color: "#ffffff"
    }
}
