pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Qt5Compat.GraphicalEffects

// Behind the whole tab: the title's poster (standing still while the rooms'
// animations are off) under a dimming gradient and two soft glows.
Item {
    id: backdrop
    objectName: "watch-rooms-backdrop"
    property var anime: null
    property bool animated: true
    readonly property string poster: anime && anime.poster ? String(anime.poster).trim() : ""
    // The poster is drawn (or there is none): a still copy taken now shows it.
    readonly property bool pictureReady: backdrop.poster.length === 0 || posterImage.ready
    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppColors.dark ? "#0d0f15" : "#eef1f7"
    }
    AppImage {
        id: posterImage
        objectName: "watch-rooms-backdrop-poster"
        anchors.fill: parent
        visible: backdrop.poster.length > 0
        source: backdrop.poster
        fillMode: Image.PreserveAspectCrop
        filterQuality: 0
        maxWidth: 120
        animate: backdrop.animated
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppColors.dark ? Qt.rgba(0.05, 0.06, 0.08, 0.78) : Qt.rgba(0.95, 0.96, 0.98, 0.8) }
            GradientStop { position: 0.54; color: AppColors.dark ? Qt.rgba(0.05, 0.06, 0.08, 0.9) : Qt.rgba(0.95, 0.96, 0.98, 0.9) }
            GradientStop { position: 1; color: AppColors.dark ? Qt.rgba(0.05, 0.06, 0.08, 0.97) : Qt.rgba(0.95, 0.96, 0.98, 0.97) }
        }
    }
    // Two soft glows, near the top right and near the left.
    Repeater {
        model: [
            {"x": 0.82, "y": 0.08, "size": 0.55, "color": "#3a7bd5"},
            {"x": 0.06, "y": 0.46, "size": 0.45, "color": "#8e44ad"}
        ]
        delegate: RadialGradient {
            id: glow
            objectName: "watch-rooms-glow"
            required property var modelData
            readonly property real diameter: Math.max(backdrop.width, backdrop.height) * glow.modelData.size
            readonly property real strength: AppColors.dark ? 0.16 : 0.12
            x: backdrop.width * glow.modelData.x - glow.diameter / 2
            y: backdrop.height * glow.modelData.y - glow.diameter / 2
            width: glow.diameter
            height: glow.diameter
            // The last stop at the disc's rim, so the square around it stays clear.
            horizontalRadius: glow.diameter / 2
            verticalRadius: glow.diameter / 2
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(glow.modelData.color, glow.strength) }
                GradientStop { position: 0.5; color: Qt.alpha(glow.modelData.color, glow.strength * 0.45) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
}
