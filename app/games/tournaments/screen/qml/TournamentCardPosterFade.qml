import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Games.Tournaments

// The poster's left edge melting into the card: `source` (the picture with
// its shades) drawn through a mask that runs from none at the left edge,
// through 52 % at 0.55 × s, to full from s on, so whatever lies under the
// panel (the card, and the backdrop through a translucent card) shows there.
Item {
    id: fade
    property real fadeWidth: 80
    // The layers it masks; hidden themselves while the mask draws them.
    property Item source: null
    // Used where no mask can be drawn.
    property color cardColor: "#0F172A"
    readonly property real stop: TournamentViews.posterFadeStop(fade.fadeWidth, fade.width)
    // The software renderer draws no shader effects: there the card's colour
    // is laid over the picture instead, which looks the same on an opaque card.
    readonly property bool masked: fade.visible && fade.source !== null && fade.GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffectSource {
        id: picture
        anchors.fill: parent
        visible: false
        sourceItem: fade.masked ? fade.source : null
        hideSource: fade.masked
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 0.55 * fade.stop; color: Qt.rgba(0, 0, 0, 0.52) }
            GradientStop { position: fade.stop; color: Qt.rgba(0, 0, 0, 1) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 1) }
        }
    }
    OpacityMask {
        objectName: "tournament-card-poster-mask"
        anchors.fill: parent
        visible: fade.masked
        source: picture
        maskSource: mask
    }
    Rectangle {
        objectName: "tournament-card-poster-wash"
        anchors.fill: parent
        visible: !fade.masked
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: fade.cardColor }
            GradientStop { position: 0.55 * fade.stop; color: Qt.alpha(fade.cardColor, 0.48) }
            GradientStop { position: fade.stop; color: Qt.alpha(fade.cardColor, 0) }
            GradientStop { position: 1; color: Qt.alpha(fade.cardColor, 0) }
        }
    }
}
