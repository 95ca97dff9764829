import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core
import Quorvinel.Core.Ui

// One podium page indicator: 24 wide and filled when current, else 8 wide
// in the outline colour; changes take 180 ms.
Rectangle {
    id: dot
    property bool current: false
    property color tone: AppColors.primary

    width: dot.current ? 24 : 8
    height: 8
    radius: 4
    color: dot.current ? dot.tone : AppColors.outline
    Behavior on width {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 180 }
    }
    Behavior on color {
        enabled: MotionPolicy.animationsEnabled
        ColorAnimation { duration: 180 }
    }
    // The glow of the current dot.
    RectangularGlow {
        objectName: "tournament-podium-dot-glow"
        anchors.fill: parent
        z: -1
        glowRadius: 5
        spread: 0.15
        cornerRadius: dot.radius + glowRadius
        color: Qt.alpha(dot.tone, 0.45)
        opacity: dot.current ? 1 : 0
        Behavior on opacity {
            enabled: MotionPolicy.animationsEnabled
            NumberAnimation { duration: 180 }
        }
    }
}
