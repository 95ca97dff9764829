import QtQuick
import Quorvinel.Games.Tournaments

// The poster's left edge melting into the card: the card's colour laid over
// the picture, full at the left edge, 48 % at 0.55 × s, none from s on.
Rectangle {
    id: fade
    property real fadeWidth: 80
    property color cardColor: "#0F172A"
    readonly property real stop: TournamentViews.posterFadeStop(fade.fadeWidth, fade.width)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: fade.cardColor }
        GradientStop { position: 0.55 * fade.stop; color: Qt.alpha(fade.cardColor, 0.48) }
        GradientStop { position: fade.stop; color: Qt.alpha(fade.cardColor, 0) }
        GradientStop { position: 1; color: Qt.alpha(fade.cardColor, 0) }
    }
}
