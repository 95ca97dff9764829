import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The top entry in a circle with a cyan-to-violet ring and a glow; a person
// icon on a dark fill without a picture.
Item {
    id: avatar
    property var model: ({})
    property real side: 54

    width: avatar.side
    height: avatar.side
    RectangularGlow {
        objectName: "tournament-leader-avatar-glow"
        anchors.fill: parent
        glowRadius: 7
        spread: 0.1
        cornerRadius: avatar.side / 2 + glowRadius
        color: Qt.rgba(0.55, 0.36, 0.96, 0.40)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "#22D3EE" }
            GradientStop { position: 1; color: "#8B5CF6" }
        }
    }
    Rectangle {
        id: inner
        anchors.fill: parent
        anchors.margins: 3
        radius: width / 2
        color: "#111827"
        AppIcon {
            anchors.centerIn: parent
            visible: !picture.shown
            name: "person"
            size: inner.width * 0.55
            color: "#94A3B8"
        }
        // The picture keeps the circle (`clip` cuts square).
        RoundedClip {
            anchors.fill: parent
            radius: inner.radius
            TournamentFeaturedPicture {
                id: picture
                objectName: "tournament-leader-avatar-picture"
                anchors.fill: parent
                kind: avatar.model.pictureKind ?? "none"
                source: avatar.model.picture ?? ""
                decodeWidth: 256
                decodeHeight: 512
            }
        }
    }
}
