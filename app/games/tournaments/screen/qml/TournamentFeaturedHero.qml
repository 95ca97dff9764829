import QtQuick
import Quorvinel.Core.Ui

// The card's picture: the top entry's image, else a dark diagonal gradient
// with a large faint trophy.
Item {
    id: hero
    property var model: ({})

    clip: true
    DiagonalGradientPainter {
        anchors.fill: parent
        visible: !picture.shown
        from: "#0B1530"
        to: "#241447"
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
