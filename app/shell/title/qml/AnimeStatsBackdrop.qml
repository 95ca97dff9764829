import QtQuick
import QtQuick.Shapes
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// The layered background of the statistics tab: the theme's gradient, the
// title's picture faded into it, two veils, a glow near the top right and a
// few faint dots.
Item {
    id: backdrop
    objectName: "anime-stats-backdrop"
    property var anime: null
    readonly property bool dark: AppThemeController.darkMode
    readonly property string imageUrl: AnimeStatsRules.backdropImageUrl(backdrop.anime)
    // The picture is drawn (or there is none): a still copy taken now shows it.
    readonly property bool pictureReady: backdrop.imageUrl === "" || picture.ready
    clip: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: backdrop.dark ? "#07121F" : "#F8FCFF" }
            GradientStop { position: 0.5; color: backdrop.dark ? "#061423" : "#EAF6FF" }
            GradientStop { position: 1; color: backdrop.dark ? "#020710" : "#F5FBFF" }
        }
    }
    AppImage {
        id: picture
        objectName: "anime-stats-backdrop-image"
        anchors.fill: parent
        visible: backdrop.imageUrl !== ""
        source: backdrop.imageUrl
        opacity: backdrop.dark ? 0.82 : 0.2
        filterQuality: 2
        decodeWidth: AppSettings.trafficSaverEnabled ? 1100 : 2200
    }
    Rectangle {
        anchors.fill: parent
        color: backdrop.dark ? Qt.rgba(0x02 / 255, 0x07 / 255, 0x10 / 255, 0.16) : Qt.rgba(1, 1, 1, 0.42)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: backdrop.dark ? Qt.alpha("#06121F", 0.28) : Qt.alpha("#FFFFFF", 0.62) }
            GradientStop { position: 0.48; color: backdrop.dark ? Qt.alpha("#06121F", 0.42) : Qt.alpha("#EAF7FF", 0.58) }
            GradientStop { position: 1; color: backdrop.dark ? Qt.alpha("#01050B", 0.70) : Qt.alpha("#F9FDFF", 0.82) }
        }
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: 0.89 * backdrop.width
                centerY: 0.14 * backdrop.height
                focalX: 0.89 * backdrop.width
                focalY: 0.14 * backdrop.height
                centerRadius: 0.88 * Math.min(backdrop.width, backdrop.height)
                GradientStop { position: 0; color: backdrop.dark ? Qt.alpha("#7DC3FF", 0.18) : Qt.alpha("#9ED8FF", 0.30) }
                GradientStop { position: 0.46; color: backdrop.dark ? Qt.alpha("#1F5B97", 0.07) : Qt.alpha("#BFE7FF", 0.13) }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0
            startY: 0
            PathLine { x: backdrop.width; y: 0 }
            PathLine { x: backdrop.width; y: backdrop.height }
            PathLine { x: 0; y: backdrop.height }
            PathLine { x: 0; y: 0 }
        }
    }
    BackdropSpecklePainter {
        anchors.fill: parent
        dark: backdrop.dark
    }
}
