import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui

// The plain rounded card of a phone block: accent-tinted surface, accent
// border, a soft shadow; never tappable, its content clipped to the shape.
Item {
    id: card
    property color accentColor: "#4A90FF"
    property real leftPadding: 8
    property real topPadding: 6
    property real rightPadding: 8
    property real bottomPadding: 6
    default property alias content: body.data
    readonly property real bodyWidth: body.width
    readonly property real bodyHeight: body.height
    readonly property real radius: 14

    // A blurred shadow 7 down; spread −7: the card's shape, 7 smaller on each side.
    RectangularGlow {
        objectName: "title-plain-section-card-shadow"
        x: 7
        y: 7 + 7
        width: Math.max(0, card.width - 14)
        height: Math.max(0, card.height - 14)
        glowRadius: 16
        spread: 0
        cornerRadius: Math.max(0, card.radius - 7) + glowRadius
        color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.18 : 0.06)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: card.radius
        color: Qt.tint(Qt.alpha(AppColors.surface, AppColors.dark ? 0.88 : 0.97),
                       Qt.alpha(card.accentColor, AppColors.dark ? 0.055 : 0.025))
        border.width: 1
        border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.26 : 0.18)
        // The content never spills over the card's edge.
        clip: true
        Item {
            id: body
            x: card.leftPadding
            y: card.topPadding
            width: Math.max(0, card.width - card.leftPadding - card.rightPadding)
            height: Math.max(0, card.height - card.topPadding - card.bottomPadding)
        }
    }
}
