import QtQuick
import Quorvinel.Core.Ui

// The card's picture: the top entry's image, else a dark diagonal gradient
// with a large faint trophy.
Item {
    id: hero
    property var model: ({})

    clip: true
    Rectangle {
        anchors.fill: parent
        visible: !picture.shown
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#0B1530" }
            GradientStop { position: 1; color: "#241447" }
        }
        AppIcon {
            anchors.centerIn: parent
            name: "emoji_events"
            size: Math.min(parent.width, parent.height) * 0.6
            color: Qt.rgba(1, 1, 1, 0.07)
        }
    }
    TournamentFeaturedPicture {
        id: picture
        anchors.fill: parent
        kind: hero.model.pictureKind ?? "none"
        source: hero.model.picture ?? ""
        decodeWidth: 1600
    }
}
