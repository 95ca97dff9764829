import QtQuick
import Quorvinel.Core.Ui

// Behind the landing page: the featured tournament's picture (else a dark
// diagonal gradient), a wash in the palette's colour, and a fade to the
// page colour at the bottom.
Item {
    id: backdrop
    property var model: ({})
    property var palette: ({})

    objectName: "tournament-landing-backdrop"
    DiagonalGradientPainter {
        anchors.fill: parent
        visible: !picture.shown
        from: "#0B1530"
        to: "#1E1038"
    }
    TournamentFeaturedPicture {
        id: picture
        anchors.fill: parent
        kind: backdrop.model.pictureKind ?? "none"
        source: backdrop.model.picture ?? ""
        decodeWidth: 1920
    }
    Rectangle {
        anchors.fill: parent
        color: backdrop.palette.backdropWash ?? Qt.rgba(0.04, 0.06, 0.13, 0.7)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: backdrop.palette.page ?? "#0B1020" }
        }
    }
}
